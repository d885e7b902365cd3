// SPDX-License-Identifier: MIT
// textpal for Linux: runs the DOS program on an emulated VGA PC and shows its screen, on the
// terminal itself when the terminal tells its colours.
#include <stdlib.h>
#include <unistd.h>

#include <iostream>
#include <optional>

#include "host/cli/command_line.h"
#include "host/cli/host_options.h"
#include "host/cli/hosted_program.h"
#include "host/cli/output_file.h"
#include "host/picture/colour_depth.h"
#include "host/run/host_run.h"
#include "host/terminal/input/terminal_keyboard.h"
#include "host/terminal/linux_console/linux_console_device.h"
#include "host/terminal/linux_console/linux_console_palette.h"
#include "host/terminal/osc/osc_palette.h"
#include "host/terminal/osc/terminal_query.h"
#include "host/terminal/terminal_reset.h"
#include "host/terminal/terminal_run.h"
#include "host/terminal/terminfo_colours.h"
#include "host/terminal/tty/ctrl_break.h"
#include "host/terminal/tty/ending_signals.h"
#include "host/terminal/tty/terminal_restore.h"
#include "runtime/process.h"

namespace {

// A run on the emulated PC alone shows nothing until it ends: where its program waits, a stop
// that waits for the terminal's late answers is taken.
class StopsAtWaits final : public emu::MachineObserver {
public:
    void PaletteChanged() override {}
    void ScreenChanged(bool) override {}
    void Waiting() override { TakeNotedStop(); }
};

int Run(const HostOptions& options, const char* argv0, std::ostream& output) {
    switch (options.action) {
        case HostOptions::Action::kHelp:
            output << HostUsage();
            return 0;
        case HostOptions::Action::kVersion:
            output << VersionText();
            return 0;
        case HostOptions::Action::kUsageError:
            std::cerr << TheHostedProgram().name << ": " << options.error << "\n" << HostUsage();
            return kUsageErrorExit;
        case HostOptions::Action::kRun:
            break;
    }
    // The colour settings for a terminal, or for standard output whatever it is.
    auto colourDepth = [&options](bool outputIsTerminal) {
        return ChooseColourDepth({.when = options.colour,
                                  .outputIsTerminal = outputIsTerminal,
                                  .term = getenv("TERM"),
                                  .noColor = getenv("NO_COLOR"),
                                  .cliColorForce = getenv("CLICOLOR_FORCE"),
                                  .colorTerm = getenv("COLORTERM"),
                                  .terminfoColours = TerminfoColours});
    };
    if (options.reset) {
        // Where no colour is to be written, no escape sequence is sent at all.
        const std::optional<std::string> failure =
            colourDepth(true) == ColourDepth::None
                ? "no colour is to be written (--color=never, NO_COLOR, or a TERM without "
                  "colour): no escape sequence is sent"
                : ResetTerminalColours(std::cerr);
        if (!failure) return 0;
        std::cerr << TheHostedProgram().name << ": --reset: " << *failure << "\n";
        return kUsageErrorExit;
    }
    // The Linux console is known by its answer to KDGETMODE, never by TERM.
    LinuxConsoleDevice console(STDOUT_FILENO);
    const bool onLinuxConsole = console.ConsoleMode() != ConsoleDevice::Mode::NotConsole;
    LinuxConsolePalette consolePalette(console, std::cerr);
    OscPalette oscPalette(STDOUT_FILENO);
    TerminalPalette& palette =
        onLinuxConsole ? static_cast<TerminalPalette&>(consolePalette) : oscPalette;

    HostRun run;
    run.arguments = options.dosArguments;
    run.dosProgramPath = DosProgramPath(ExecutablePath(argv0));
    run.colourDepth = colourDepth(isatty(STDOUT_FILENO) == 1);
    run.pngFile = options.pngFile;
    run.terminalFd = STDOUT_FILENO;
    // The program's keys: the terminal's (in raw mode while the program reads them) or what
    // standard input holds.
    TerminalKeyboard keyboard(STDIN_FILENO);
    run.keyboard = &keyboard;
    if (onLinuxConsole) run.linuxConsoleFd = STDOUT_FILENO;
    // The one emulated PC of the process, powered on as it is made.
    emu::Machine& pc = emu::Pc();
    // Ctrl-C is Ctrl-Break on the PC, pressed from the signal's handler (an atomic store).
    CatchCtrlC([] { emu::Pc().PressCtrlBreak(); });
    CatchEndingSignals();
    std::optional<StartColours> start;
    if (run.colourDepth != ColourDepth::None && !options.emulated) {
        start = palette.ReadStartColours();
        // Ctrl-C while the terminal was asked ends the run there, as Ctrl-Break would have.
        if (CtrlCPresses() != 0) return kExitCtrlBreak;
    }
    // A signal in the middle of a transcript in colour still leaves the default rendition.
    if (!start && run.colourDepth != ColourDepth::None) {
        terminal_restore::SetTexts(STDOUT_FILENO, "", "");
    }
    StopsAtWaits stopsAtWaits;
    if (!start) pc.SetObserver(&stopsAtWaits);
    const int exitCode =
        start ? RunOnTerminal(pc, run, palette, *start, SizeOfTerminal(STDOUT_FILENO), output,
                              std::cerr)
              : RunOnEmulatedPc(pc, run, output, std::cerr);
    pc.SetObserver(nullptr);
    // What the run showed is out before the wait for a slow terminal's last answers.
    output.flush();
    SettleTerminalAnswers();
    return exitCode;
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
