// SPDX-License-Identifier: MIT
// The Linux program's own options, kept apart from the DOS program's switches: an argument that
// starts with "--", or "-h" alone, is the host's; every other argument goes to the DOS program.
#pragma once

#include <string>
#include <vector>

#include "host/shared/colour_when.h"

// The version the program's help screen shows, and that --version prints.
extern const char kTextpalVersion[];

struct HostOptions {
    enum class Action {
        kRun,         // run the DOS program with dosArguments
        kHelp,        // --help or -h: print HostUsage() and exit 0
        kVersion,     // --version: print VersionText() and exit 0
        kUsageError,  // print error and HostUsage() on standard error, exit kUsageErrorExit
    };
    Action action = Action::kRun;
    bool emulated = false;               // --emulated: a fresh emulated VGA even on a terminal
    bool reset = false;                  // --reset: put the terminal's colours back
    std::string pngFile;                 // --png FILE: the screen as a picture; empty if not asked
    ColourWhen colour = ColourWhen::Auto;  // --color=WHEN
    std::string error;                   // the line naming what was wrong, for kUsageError
    std::vector<std::string> dosArguments;  // the rest, in the order typed
};

// The exit status of a command line the host cannot use, as Linux tools give it.
constexpr int kUsageErrorExit = 2;

// Reads the arguments after the program name, left to right. --help, -h and --version end the
// reading as soon as they are seen, and so does the first unusable option; "--" alone hands
// every argument after it to the DOS program as it is. A value is "--png FILE" or "--png=FILE";
// --color takes its value after "=" only (auto, always or never), and alone means always.
HostOptions ParseHostOptions(const std::vector<std::string>& arguments);

// The usage of the host options and of the DOS program's switches (TheHostedProgram), for
// --help and after a usage error.
std::string HostUsage();

// The hosted program's version line ("textpal 0.10 (beta)"), a line with the git revision the
// program was built from when it was built in the sources' own checkout, the licence, and the notice of the console-setup VGA font whose glyphs
// the emulated PC's ROM fonts hold.
std::string VersionText();
