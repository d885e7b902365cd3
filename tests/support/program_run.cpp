#include "support/program_run.h"

#include "front/program.h"
#include "platform/emu/machine.h"

uint8_t RunTextpal(const std::string& commandTail) {
    emu::Pc().PowerOn();
    return RunTextpalOnCurrentMachine(commandTail);
}

uint8_t RunTextpalOnCurrentMachine(const std::string& commandTail) {
    return emu::RunProgram(ProgramEntry, commandTail);
}
