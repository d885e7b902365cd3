// SPDX-License-Identifier: MIT
// The process entry of a program built on the console library.
#include "console_program/console_program.h"

#include "runtime/program_entry.h"

extern "C" void ProgramEntry() {
    const ModuleState states[] = {{&Console, sizeof Console}};
    ProcessStartup(states, sizeof states / sizeof states[0]);
    ConsoleStartup();
    ConsoleMain();
    Halt(kExitNormal);
}
