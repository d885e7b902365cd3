// SPDX-License-Identifier: MIT
// The program entry and its main sequence.
#include "front/program.h"

#include "console/console_state.h"
#include "front/arguments.h"
#include "front/help.h"
#include "front/switches.h"
#include "palette/palette_state.h"
#include "palette/table.h"
#include "runtime/process.h"

extern "C" void ProgramEntry() {
    const ModuleState states[] = {
        {&Console, sizeof Console},
        {&Palette, sizeof Palette},
    };
    ProcessStartup(states, sizeof states / sizeof states[0]);
    ConsoleStartup();
    MainSequence();
}

void MainSequence() {
    // "/?" anywhere on the command line shows the help screen and nothing else.
    if (SwitchPresent(Text("?"), Text())) ShowHelp();
    GetPaletteRegisters(Palette.PaletteRegisters);
    GetDacBlock(0, kExchangedDacEntries, Palette.DacTable);
    DispatchSwitches();
    if (ArgumentCount() == 0) ShowPaletteTable();
    Halt(kExitNormal);
}
