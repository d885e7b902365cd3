// SPDX-License-Identifier: MIT
// VIDEO.COM: writes the video BIOS probe to its standard output and ends with exit code 0.
#include "front/program.h"
#include "platform/platform.h"
#include "video_probe.h"

extern "C" void ProgramEntry() {
    WriteVideoProbe(WriteToStandardOutput);
    EndProcess(0);
}
