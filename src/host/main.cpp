// textpal for Linux: runs the DOS program on an emulated VGA PC and shows its screen.
#include <stdlib.h>
#include <unistd.h>

#include <iostream>

#include "host/command_line.h"
#include "host/ctrl_break.h"
#include "host/host_run.h"
#include "host/screen_render.h"

int main(int argc, char** argv) {
    HostRun run;
    if (argc > 1) run.arguments.assign(argv + 1, argv + argc);
    run.dosProgramPath = DosProgramPath(ExecutablePath(argc > 0 ? argv[0] : ""));
    run.colour = ShouldUseColour(isatty(STDOUT_FILENO) == 1, getenv("NO_COLOR"));
    CatchCtrlC();
    return RunOnEmulatedPc(run, std::cout, std::cerr);
}
