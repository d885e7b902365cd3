// SPDX-License-Identifier: MIT
// Running textpal, or a piece of it, on the emulated PC, for scenario tests.
#pragma once

#include <stdint.h>

#include <functional>
#include <string>

// Powers on a fresh emulated PC and runs the program with the DOS command tail; returns the
// exit code.
uint8_t RunTextpal(const std::string& commandTail);

// Runs the program on the emulated PC as it stands (set up by the test beforehand: mode, DAC,
// program path, DOS version...); returns the exit code.
uint8_t RunTextpalOnCurrentMachine(const std::string& commandTail);

// Runs body as the whole process on the emulated PC as it stands, with the command tail in its
// program segment prefix, and nothing else: no start-up, no exit chain. The process ends with
// exit code 0 after body unless body ends it. Returns the exit code.
uint8_t RunBare(const std::function<void()>& body, const std::string& commandTail = "");

// Runs body on the emulated PC as it stands, after the program's own process and console
// start-up (module state zeroed, standard output bound to the console); the process then ends
// through the exit chain with exit code 0 unless body ends it. Returns the exit code.
uint8_t RunWithConsole(const std::function<void()>& body, const std::string& commandTail = "");
