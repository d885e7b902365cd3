// SPDX-License-Identifier: MIT
// emu_video_probe: runs the video BIOS probe on a freshly powered-on emulated PC and writes
// what VIDEO.COM writes in DOSBox to standard output.
#include <cstdio>
#include <string>

#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "video_probe.h"

namespace {

std::string probeText;

void AppendToProbe(const uint8_t* data, uint16_t count) {
    probeText.append(reinterpret_cast<const char*>(data), count);
}

void ProbeEntry() {
    WriteVideoProbe(AppendToProbe);
    EndProcess(0);
}

}  // namespace

int main() {
    emu::Pc().PowerOn();
    emu::RunProgram(ProbeEntry, "");
    std::fwrite(probeText.data(), 1, probeText.size(), stdout);
    return 0;
}
