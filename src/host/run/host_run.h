// SPDX-License-Identifier: MIT
// One run of textpal on the emulated PC, as the Linux program does it: starting the machine,
// running the program, and the picture of the screen afterwards.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/picture/colour_depth.h"
#include "platform/emu/machine.h"

struct HostRun {
    std::vector<std::string> arguments;  // the switches typed after the program name
    std::string dosProgramPath;          // argument 0 as the program sees it
    ColourDepth colourDepth;             // how the screen is drawn: plain text or in colour
    std::string pngFile;                 // where to keep a picture of the screen; empty: none
    int terminalFd = -1;  // the terminal a run in terminal mode draws on, put back on a signal
    emu::KeyboardFeed* keyboard = nullptr;  // where the program's keys come from; none: no keys
    int linuxConsoleFd = -1;  // the Linux console shown on (its cursor sizes, its speaker); -1: none
};

// The exit status when the picture of the screen could not be written.
constexpr int kPictureNotWrittenExit = 2;

// Each function below takes the emulated PC that the platform functions act on (emu::Pc()),
// freshly powered on.

// Sets pc up for the run: real time, the program path, the keyboard, no log (a program may
// poll the keyboard or the clock for as long as it runs). Returns the command tail for the
// program. A command line too long for DOS is cut, with a one-line note to notes.
std::string StartEmulatedPc(emu::Machine& pc, const HostRun& run, std::ostream& notes);

// Writes the picture of pc's screen to run.pngFile, when one is asked for. Returns false, with
// a note, when it could not be written (or the screen is in a graphics mode, which has none).
bool WritePictureIfAsked(const emu::Machine& pc, const HostRun& run, std::ostream& notes);

// Starts pc, runs the program with the command tail, then writes to screen the transcript of
// what it showed and, when asked, the picture of the screen. A command line too long for DOS is
// cut, with a one-line note to notes. Returns the program's exit code, or
// kPictureNotWrittenExit when the picture was not written.
int RunOnEmulatedPc(emu::Machine& pc, const HostRun& run, std::ostream& screen,
                    std::ostream& notes);
