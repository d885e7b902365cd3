// Running the whole textpal program on the emulated PC, for scenario tests.
#pragma once

#include <stdint.h>

#include <string>

// Powers on a fresh emulated PC and runs the program with the DOS command tail; returns the
// exit code.
uint8_t RunTextpal(const std::string& commandTail);

// Runs the program on the emulated PC as it stands (set up by the test beforehand: mode, DAC,
// program path, DOS version...); returns the exit code.
uint8_t RunTextpalOnCurrentMachine(const std::string& commandTail);
