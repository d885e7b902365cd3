// SPDX-License-Identifier: MIT
// The entry of the process: what the DOS start-up stub (crt0) and the emulated PC call. Each
// program supplies exactly one definition at its final link: textpal's is its main sequence
// (front/program.cpp), a program built on the console library gets the library's
// (console_program/console_program.cpp), which calls the program's ConsoleMain.
#pragma once

// Does not return: every end of the process goes through Halt.
extern "C" [[noreturn]] void ProgramEntry();
