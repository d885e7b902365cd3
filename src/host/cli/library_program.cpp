// SPDX-License-Identifier: MIT
// A program on the console library as the Linux program names it: by the name it was run as.
#include <errno.h>

#include "host/cli/host_options.h"
#include "host/cli/hosted_program.h"

extern "C" const HostedProgram& TheHostedProgram() {
    static const HostedProgram program = {
        program_invocation_short_name,
        std::string("Runs the DOS program ") + program_invocation_short_name +
            " on an emulated VGA PC and shows its screen.\n",
        "",
        std::string(program_invocation_short_name) + " (textpal console library " +
            kTextpalVersion + ")",
    };
    return program;
}
