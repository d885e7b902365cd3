// A run in terminal mode: the machine's changes sent to the terminal as they happen.
#include "host/terminal/terminal_run.h"

#include "front/program.h"
#include "host/terminal/live_screen.h"
#include "host/terminal/palette_follower.h"

namespace {

// Sends each change the machine reports to the terminal as it happens.
class TerminalFollower : public emu::MachineObserver {
public:
    TerminalFollower(const emu::Machine& machine, PaletteFollower& palette, LiveScreen& screen,
                     std::ostream& terminal)
        : machine_(machine), palette_(palette), screen_(screen), terminal_(terminal) {}

    void PaletteChanged() override { Send(palette_.Follow(machine_)); }
    void ScreenChanged(bool cleared) override { Send(screen_.Follow(machine_, cleared)); }

    void Send(const std::string& text) {
        if (text.empty()) return;
        terminal_ << text;
        terminal_.flush();
    }

private:
    const emu::Machine& machine_;
    PaletteFollower& palette_;
    LiveScreen& screen_;
    std::ostream& terminal_;
};

}  // namespace

int RunOnTerminal(emu::Machine& pc, const HostRun& run, TerminalPalette& palette,
                  const StartColours& start, unsigned terminalColumns, std::ostream& terminal,
                  std::ostream& notes) {
    const std::string tail = StartEmulatedPc(pc, run, notes);
    PaletteFollower colours(palette, start, pc);
    LiveScreen screen(terminalColumns);
    TerminalFollower follower(pc, colours, screen, terminal);
    pc.SetObserver(&follower);
    const uint8_t exitCode = emu::RunProgram(ProgramEntry, tail);
    pc.SetObserver(nullptr);
    follower.Send(screen.Follow(pc, false) + colours.PutBack(pc) + screen.Finish(pc));
    if (!WritePictureIfAsked(pc, run, notes)) return kPictureNotWrittenExit;
    return exitCode;
}
