// One run of textpal on a fresh emulated PC, as the Linux program does it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

struct HostRun {
    std::vector<std::string> arguments;  // the switches typed after the program name
    std::string dosProgramPath;          // argument 0 as the program sees it
    bool colour;                         // draw the screen in colour rather than as plain text
};

// Powers on the emulated PC Pc() with real time and hands it the program path; returns the
// command tail for the program. A command line too long for DOS is cut, with a one-line note to
// notes.
std::string StartEmulatedPc(const HostRun& run, std::ostream& notes);

// Powers on the emulated PC with real time, hands it the program path, runs the program with the
// command tail, then writes the rows it used to screen. A command line too long for DOS is cut,
// with a one-line note to notes. Returns the program's exit code.
int RunOnEmulatedPc(const HostRun& run, std::ostream& screen, std::ostream& notes);
