/*
 * Carries one run of the program on the emulated PC from power-on to exit status. RunOnEmulatedPc
 * has the machine prepared and the command tail built, runs the program to its end, then reads the
 * screen it left, once as rows for the output stream and once more if a picture is wanted. The
 * functions share the machine that emu::Pc() returns, so the order of start, run and reading
 * matters.
 */
#include "host/host_run.h"

#include "front/program.h"
#include "host/command_line.h"
#include "host/png_file.h"
#include "host/screen_image.h"
#include "host/screen_render.h"
#include "platform/emu/machine.h"

bool WritePictureIfAsked(const HostRun& run, std::ostream& notes) {
    // Having no picture to write counts as success, so the caller keeps the program's exit code.
    if (run.pngFile.empty()) return true;
    const std::optional<ScreenImage> image = DrawTextScreen(emu::Pc());
    if (!image) {
        notes << "textpal: no picture written to " << run.pngFile
              << ": the screen is in graphics mode\n";
        return false;
    }
    std::string error;
    if (!WritePngFile(*image, run.pngFile, error)) {
        notes << "textpal: cannot write " << run.pngFile << ": " << error << "\n";
        return false;
    }
    return true;
}

std::string StartEmulatedPc(const HostRun& run, std::ostream& notes) {
    const CommandTail tail = MakeCommandTail(run.arguments);
    if (tail.cut) {
        notes << "textpal: the command line is longer than the " << kMaxCommandTail
              << " characters DOS passes; the rest is left out\n";
    }
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    pc.UseRealTime(true);
    pc.SetProgramPath(run.dosProgramPath);
    // The tail is handed back because emu::RunProgram takes it as an argument.
    return tail.text;
}

int RunOnEmulatedPc(const HostRun& run, std::ostream& screen, std::ostream& notes) {
    const std::string tail = StartEmulatedPc(run, notes);
    emu::Machine& pc = emu::Pc();
    const uint8_t exitCode = emu::RunProgram(ProgramEntry, tail);

    const std::vector<ScreenRow> rows = UsedRows(pc);
    screen << (run.colours == ColourDepth::None ? RenderPlainText(rows)
                                                : RenderColour(rows, pc, run.colours));
    // Flushing here sends the transcript out before the picture is tried, so a failed picture does
    // not hold it back.
    screen.flush();
    // A picture that fails replaces the program's own exit code, whatever that was.
    if (!WritePictureIfAsked(run, notes)) return kPictureNotWrittenExit;
    return exitCode;
}
