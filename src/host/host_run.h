// One run of textpal on a fresh emulated PC, as the Linux program does it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "host/colour_depth.h"

struct HostRun {
    std::vector<std::string> arguments;  // the switches typed after the program name
    std::string dosProgramPath;          // argument 0 as the program sees it
    ColourDepth colours;                 // how the screen is drawn: plain text or in colour
    std::string pngFile;                 // where to keep a picture of the screen; empty: none
};

// The exit status when the picture of the screen could not be written.
constexpr int kPictureNotWrittenExit = 2;

// Powers on the emulated PC Pc() with real time and hands it the program path; returns the
// command tail for the program. A command line too long for DOS is cut, with a one-line note to
// notes.
std::string StartEmulatedPc(const HostRun& run, std::ostream& notes);

// Writes the picture of the screen as the run left it to run.pngFile, when one is asked for.
// Returns false, with a note, when it could not be written (or the screen is in a graphics mode,
// which has none).
bool WritePictureIfAsked(const HostRun& run, std::ostream& notes);

// Powers on the emulated PC with real time, hands it the program path, runs the program with the
// command tail, then writes to screen the transcript of what it showed and, when asked, the
// picture of the screen. A command line too long for DOS is cut, with a one-line note to notes.
// Returns the program's exit code, or kPictureNotWrittenExit when the picture was not written.
int RunOnEmulatedPc(const HostRun& run, std::ostream& screen, std::ostream& notes);
