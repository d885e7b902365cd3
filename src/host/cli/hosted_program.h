// SPDX-License-Identifier: MIT
// Who the Linux program is: the DOS program it runs, as its usage, its version and its messages
// name it. Supplied at the final link together with the program entry: textpal's
// (cli/textpal_program.cpp) or that of a program on the console library
// (cli/library_program.cpp, in the library's textpal_host_main).
#pragma once

#include <string>

struct HostedProgram {
    std::string name;         // before every message, and in the usage and version lines
    std::string description;  // the usage's line on what the Linux program does
    std::string switches;     // the usage's part on the program's own switches; empty: none
    std::string version;      // the version line, without the revision
};

// The one of this link. Unmangled, so that a link can ask for it by name.
extern "C" const HostedProgram& TheHostedProgram();
