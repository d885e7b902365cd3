// textpal for Linux: runs the DOS program on an emulated VGA PC and shows its screen, on the
// terminal itself when the terminal tells its colours.
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <iostream>

#include "host/cli/command_line.h"
#include "host/cli/ctrl_break.h"
#include "host/cli/host_options.h"
#include "host/cli/output_file.h"
#include "host/picture/colour_depth.h"
#include "host/run/host_run.h"
#include "host/terminal/osc_palette.h"
#include "host/terminal/terminal_run.h"

namespace {

unsigned TerminalColumns(int fd) {
    winsize size{};
    return ioctl(fd, TIOCGWINSZ, &size) == 0 ? size.ws_col : 0;
}

int Run(const HostOptions& options, const char* argv0, std::ostream& output) {
    switch (options.action) {
        case HostOptions::Action::kHelp:
            output << HostUsage();
            return 0;
        case HostOptions::Action::kVersion:
            output << VersionText();
            return 0;
        case HostOptions::Action::kUsageError:
            std::cerr << "textpal: " << options.error << "\n" << HostUsage();
            return kUsageErrorExit;
        case HostOptions::Action::kRun:
            break;
    }
    OscPalette palette(STDOUT_FILENO);
    if (options.reset) {
        output << palette.Reset();
        return 0;
    }

    HostRun run;
    run.arguments = options.dosArguments;
    run.dosProgramPath = DosProgramPath(ExecutablePath(argv0));
    run.colourDepth = ChooseColourDepth(isatty(STDOUT_FILENO) == 1, getenv("TERM"), getenv("NO_COLOR"),
                                    getenv("COLORTERM"));
    run.pngFile = options.pngFile;
    // The one emulated PC of the process, powered on as it is made.
    emu::Machine& pc = emu::Pc();
    CatchCtrlC(pc);
    if (run.colourDepth != ColourDepth::None && !options.emulated) {
        if (const std::optional<StartColours> start = palette.ReadStartColours()) {
            return RunOnTerminal(pc, run, palette, *start, TerminalColumns(STDOUT_FILENO), output,
                                 std::cerr);
        }
    }
    return RunOnEmulatedPc(pc, run, output, std::cerr);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> arguments;
    if (argc > 1) arguments.assign(argv + 1, argv + argc);
    OutputFile standardOutput(STDOUT_FILENO);
    std::ostream output(&standardOutput);
    const int exitCode = Run(ParseHostOptions(arguments), argc > 0 ? argv[0] : "", output);
    return FinishOutput(output, standardOutput, exitCode, std::cerr);
}
