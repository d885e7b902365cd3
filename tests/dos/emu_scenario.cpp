// SPDX-License-Identifier: MIT
// emu_scenario: runs command lines of a program (TEXTPAL, or an example program on the console
// library: the program it is linked with) on one emulated PC from power-on, as a DOSBox session
// runs them one after the other, and after each writes what DUMP.COM writes in DOSBox.
//
//   emu_scenario OUTDIR [+STATE] TAIL [[+STATE] TAIL]...
//
// An argument "+NAME" sets up the start state NAME (start_state.h) before the next run, as
// STATE.COM NAME does in DOSBox. "+CTRLBREAK" presses Ctrl-Break before the next run, which
// takes it at its first DOS call that looks for one (as QEMU's test sends the key to a program
// waiting for keys). For the n-th command tail (n from 1) it writes OUTDIR/En.TXT,
// the exit code in decimal, and OUTDIR/Dn.TXT, the screen dump taken on the same machine right
// after the run.
#include <cstdio>
#include <fstream>
#include <string>

#include "runtime/program_entry.h"
#include "platform/emu/machine.h"
#include "screen_dump.h"
#include "start_state.h"

namespace {

std::string dumpText;

void AppendToDump(const uint8_t* data, uint16_t count) {
    dumpText.append(reinterpret_cast<const char*>(data), count);
}

bool WriteFile(const std::string& path, const std::string& contents) {
    std::ofstream file(path, std::ios::binary);
    file << contents;
    return static_cast<bool>(file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: emu_scenario OUTDIR [+STATE] TAIL...\n");
        return 2;
    }
    const std::string outDir = argv[1];
    emu::Pc().PowerOn();
    int n = 0;
    for (int i = 2; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument.size() > 1 && argument[0] == '+') {
            const std::string name = argument.substr(1);
            if (name == "CTRLBREAK") {
                emu::Pc().PressCtrlBreak();
                continue;
            }
            if (name.size() > 255 ||
                !SetUpStartState(reinterpret_cast<const uint8_t*>(name.data()),
                                 static_cast<uint8_t>(name.size()))) {
                std::fprintf(stderr, "emu_scenario: no start state %s\n", name.c_str());
                return 2;
            }
            continue;
        }
        ++n;
        const uint8_t exitCode = emu::RunProgram(ProgramEntry, argument);
        dumpText.clear();
        WriteScreenDump(AppendToDump);
        const std::string suffix = std::to_string(n) + ".TXT";
        if (!WriteFile(outDir + "/E" + suffix, std::to_string(exitCode) + "\r\n") ||
            !WriteFile(outDir + "/D" + suffix, dumpText)) {
            std::fprintf(stderr, "emu_scenario: cannot write to %s\n", outDir.c_str());
            return 2;
        }
    }
    return 0;
}
