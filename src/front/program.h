// The program: process start-up, console start-up and the main sequence.
#pragma once

// The entry of the process, called by the DOS start-up code or by the emulated PC. Does not
// return: every end of the process goes through Halt.
extern "C" [[noreturn]] void ProgramEntry();

[[noreturn]] void MainSequence();
