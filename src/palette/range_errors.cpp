// SPDX-License-Identifier: MIT
// The range errors of the colour commands: one error line on the standard output, then the end
// of the program with exit code 1.
#include "palette/range_errors.h"

#include "runtime/process.h"
#include "runtime/text_stream.h"

void ReportColorRange(const Text& text) {
    WriteLine(StandardOutput(), "ERROR: Color value ", '"', text, '"', " not between 0-15");
    Halt(kExitRangeError);
}

void ReportRgbRange(const Text& text) {
    WriteLine(StandardOutput(), "ERROR: RGB value ", '"', text, '"', " not between 0-63");
    Halt(kExitRangeError);
}
