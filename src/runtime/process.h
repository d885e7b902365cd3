// SPDX-License-Identifier: MIT
// Process start-up, the exit chain and the end of the process.
//
// Every end of the process goes through Halt: the exit code is recorded, the exit steps run
// (the last installed first), the standard streams are closed, the interrupt handlers installed
// at start are removed, a pending run-time error message is written straight to the standard
// output handle, and the process ends through DOS with the exit code.
#pragma once

#include <stdint.h>

// A step of the process exit chain. A step that wants the chain to go on with the steps
// installed before it makes their head the chain's head again (SetExitChainHead) before it
// returns; Halt takes each head off the chain before it runs it.
using ExitStep = void (*)();

// One module's state, zeroed at process start-up: DOS does not zero a .COM's memory and the
// emulated PC runs the program many times in one host process.
struct ModuleState {
    void* address;
    uint16_t size;
};

// Zeroes the given module states and the runtime's own, installs the division-error, Ctrl-Break
// and critical-error handlers, and opens the standard input and output streams on the standard
// handles.
void ProcessStartup(const ModuleState* states, uint16_t count);

ExitStep ExitChainHead();
void SetExitChainHead(ExitStep step);

// Exit codes of the conventions of the system.
constexpr uint8_t kExitNormal = 0;
constexpr uint8_t kExitRangeError = 1;
constexpr uint8_t kExitCtrlBreak = 255;

// Ends the process with exitCode through the exit chain.
[[noreturn]] void Halt(uint8_t exitCode);

// Ends the process as run-time error code, failing at CodeSegment():place.
[[noreturn]] void RunError(uint8_t code, uint16_t place);

// Run-time error codes the runtime itself raises.
constexpr uint8_t kDivisionByZero = 200;
