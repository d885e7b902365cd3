// SPDX-License-Identifier: MIT
// DUMP.COM: writes the screen dump to its standard output and ends with exit code 0.
#include "front/program.h"
#include "platform/platform.h"
#include "screen_dump.h"

extern "C" void ProgramEntry() {
    WriteScreenDump(WriteToStandardOutput);
    EndProcess(0);
}
