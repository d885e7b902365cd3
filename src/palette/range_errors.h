// SPDX-License-Identifier: MIT
// The range errors of the colour commands: one error line, then the end of the program with
// exit code 1.
#pragma once

#include "text/bounded_text.h"

// text is the argument exactly as typed.
[[noreturn]] void ReportColorRange(const Text& text);
[[noreturn]] void ReportRgbRange(const Text& text);
