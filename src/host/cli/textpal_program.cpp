// SPDX-License-Identifier: MIT
// textpal as the Linux program names it.
#include "host/cli/host_options.h"
#include "host/cli/hosted_program.h"

extern "C" const HostedProgram& TheHostedProgram() {
    // The initializers follow the member order of HostedProgram: name, description, switches,
    // version. All four are strings, so swapping two would still compile. The description ends its
    // own line, and the further line break that HostUsage adds makes the blank line before the
    // host options.
    static const HostedProgram textpal = {
        "textpal",
        "Runs the DOS palette utility TEXTPAL on an emulated VGA PC and shows its screen.\n",
        "Switches (the program's own; textpal '/?' shows its help screen):\n"
        "  /T            display the colour palette table (also with no switches)\n"
        "  /I            enable background intensity\n"
        "  /B            enable blinking text\n"
        "  /R n          read colour n's palette value and red, green, blue (0-15)\n"
        "  /W n r g b    set colour n's red, green and blue (0-63 each)\n"
        "  /F n          fade to black and clear the screen, n (0-5) slows it\n"
        "  /D            show all 256 text attributes\n"
        "Numbers are decimal or hexadecimal ('$1F', 0x1F, 1Fh).\n",
        std::string("textpal ") + kTextpalVersion,
    };
    // The static is built on the first call and outlives it, so callers may keep the reference.
    return textpal;
}
