/*
 * Runs the program on the emulated PC with an observer attached, so that a palette or screen
 * change becomes control sequences on the terminal while the program is still running. The palette
 * object is built before the program starts, because building it loads the terminal's colours into
 * the machine.
 */
#include "host/terminal_run.h"

#include "front/program.h"
#include "host/live_screen.h"
#include "host/terminal_palette.h"
#include "platform/emu/machine.h"

namespace {

// Sends each change the machine reports to the terminal as it happens.
class TerminalFollower : public emu::MachineObserver {
public:
    TerminalFollower(const emu::Machine& machine, TerminalPalette& palette, LiveScreen& screen,
                     std::ostream& terminal)
        : machine_(machine), palette_(palette), screen_(screen), terminal_(terminal) {}

    void PaletteChanged() override { Send(palette_.Follow(machine_)); }
    void ScreenChanged(bool cleared) override { Send(screen_.Follow(machine_, cleared)); }

    void Send(const std::string& text) {
        // A change that alters nothing on the terminal costs no flush.
        if (text.empty()) return;
        terminal_ << text;
        terminal_.flush();
    }

private:
    const emu::Machine& machine_;
    TerminalPalette& palette_;
    LiveScreen& screen_;
    std::ostream& terminal_;
};

}  // namespace

int RunOnTerminal(const HostRun& run, const TerminalColours& colours, unsigned terminalColumns,
                  std::ostream& terminal, std::ostream& notes) {
    const std::string tail = StartEmulatedPc(run, notes);
    emu::Machine& pc = emu::Pc();
    TerminalPalette palette(colours, pc);
    LiveScreen screen(terminalColumns);
    TerminalFollower follower(pc, palette, screen, terminal);
    pc.SetObserver(&follower);
    const uint8_t exitCode = emu::RunProgram(ProgramEntry, tail);
    // The follower is local to this call, so the machine has to let go of it before the return.
    pc.SetObserver(nullptr);
    follower.Send(screen.Follow(pc, false) + palette.PutBack(pc) + screen.Finish(pc));
    if (!WritePictureIfAsked(run, notes)) return kPictureNotWrittenExit;
    return exitCode;
}
