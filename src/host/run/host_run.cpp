// SPDX-License-Identifier: MIT
// A run on the emulated PC: start, program, transcript and picture.
#include "host/run/host_run.h"

#include "host/cli/command_line.h"
#include "host/cli/hosted_program.h"
#include "host/picture/png_file.h"
#include "host/picture/screen_image.h"
#include "host/picture/screen_render.h"
#include "runtime/program_entry.h"

// True means that nothing failed, which includes the case that no picture was asked for. Either
// failure is explained in notes before false is returned.
bool WritePictureIfAsked(const emu::Machine& pc, const HostRun& run, std::ostream& notes) {
    if (run.pngFile.empty()) return true;
    const std::optional<ScreenImage> image = DrawTextScreen(pc);
    if (!image) {
        notes << TheHostedProgram().name << ": no picture written to " << run.pngFile
              << ": the screen is in graphics mode\n";
        return false;
    }
    std::string error;
    if (!WritePngFile(*image, run.pngFile, error)) {
        notes << TheHostedProgram().name << ": cannot write " << run.pngFile << ": " << error
              << "\n";
        return false;
    }
    return true;
}

// Has to run before the program does, since it sets the clock, the keyboard and the program path
// the machine will use. A command line that is too long is not an error: the program starts with
// the shortened tail this returns.
std::string StartEmulatedPc(emu::Machine& pc, const HostRun& run, std::ostream& notes) {
    const CommandTail tail = MakeCommandTail(run.arguments);
    if (tail.cut) {
        notes << TheHostedProgram().name << ": the command line is longer than the "
              << kMaxCommandTail << " characters DOS passes; the rest is left out\n";
    }
    pc.UseRealTime(true);
    pc.KeepLog(false);
    pc.SetKeyboardFeed(run.keyboard);
    pc.SetProgramPath(run.dosProgramPath);
    return tail.text;
}

int RunOnEmulatedPc(emu::Machine& pc, const HostRun& run, std::ostream& screen,
                    std::ostream& notes) {
    const std::string tail = StartEmulatedPc(pc, run, notes);
    const uint8_t exitCode = emu::RunProgram(ProgramEntry, tail);

    // Everything is read from the machine after the program has ended, so the colours are those of
    // the palette as it stands then, also for rows that scrolled off earlier.
    const std::vector<ScreenRow> rows = UsedRows(pc);
    screen << (run.colourDepth == ColourDepth::None ? RenderPlainText(rows)
                                                    : RenderColour(rows, pc, run.colourDepth));
    // The transcript goes out before the picture is tried, so a picture that fails does not cost
    // the text. Its exit code then replaces the program's own.
    screen.flush();
    if (!WritePictureIfAsked(pc, run, notes)) return kPictureNotWrittenExit;
    return exitCode;
}
