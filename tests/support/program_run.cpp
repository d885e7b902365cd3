// SPDX-License-Identifier: MIT
#include "support/program_run.h"

#include "console/console_state.h"
#include "front/program.h"
#include "palette/palette_state.h"
#include "platform/emu/machine.h"
#include "platform/platform.h"
#include "runtime/process.h"

namespace {

// The body that the entry points below run; RunProgram takes a plain function.
std::function<void()> currentBody;

// Ends the process itself with kExitNormal, a line reached only when the body returns instead of
// ending the process.
void BareEntry() {
    currentBody();
    EndProcess(kExitNormal);
}

// Follows the program's own start-up order: the states of Console and Palette are handed over
// first, then the console is started, so the body finds both ready. Leaving through Halt is what
// runs the exit chain that BareEntry does without.
void ConsoleEntry() {
    const ModuleState states[] = {{&Console, sizeof Console}, {&Palette, sizeof Palette}};
    ProcessStartup(states, sizeof states / sizeof states[0]);
    ConsoleStartup();
    currentBody();
    Halt(kExitNormal);
}

uint8_t RunBody(void (*entry)(), const std::function<void()>& body,
                const std::string& commandTail) {
    // There is one slot for the body, so a body must not start another run through RunBody: the
    // inner run would replace it and then empty it.
    currentBody = body;
    const uint8_t exitCode = emu::RunProgram(entry, commandTail);
    currentBody = nullptr;
    return exitCode;
}

}  // namespace

uint8_t RunTextpal(const std::string& commandTail) {
    // Wipes whatever the test had set up on the machine; a test that prepares one calls
    // RunTextpalOnCurrentMachine directly.
    emu::Pc().PowerOn();
    return RunTextpalOnCurrentMachine(commandTail);
}

uint8_t RunTextpalOnCurrentMachine(const std::string& commandTail) {
    return emu::RunProgram(ProgramEntry, commandTail);
}

uint8_t RunBare(const std::function<void()>& body, const std::string& commandTail) {
    return RunBody(BareEntry, body, commandTail);
}

uint8_t RunWithConsole(const std::function<void()>& body, const std::string& commandTail) {
    return RunBody(ConsoleEntry, body, commandTail);
}
