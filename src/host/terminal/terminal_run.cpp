// A run in terminal mode: the machine's changes sent to the terminal as they happen.
#include "host/terminal/terminal_run.h"

#include "front/program.h"
#include "host/terminal/live_screen.h"
#include "host/terminal/palette_follower.h"
#include "host/terminal/terminal_restore.h"

namespace {

// Sends the changes the machine reports to the terminal: gathered, and written when the program
// is about to wait (a fade's next step, a key) and at the end, so that each step shows at once
// in one write. What puts the terminal back on a signal follows what has been written.
class TerminalFollower : public emu::MachineObserver {
public:
    TerminalFollower(const emu::Machine& machine, PaletteFollower& palette, LiveScreen& screen,
                     std::ostream& terminal, int terminalFd)
        : machine_(machine), palette_(palette), screen_(screen), terminal_(terminal),
          terminalFd_(terminalFd) {}
    ~TerminalFollower() { terminal_restore::ClearTexts(); }

    void PaletteChanged() override { pending_ += palette_.Follow(machine_); }
    void ScreenChanged(bool cleared) override { pending_ += screen_.Follow(machine_, cleared); }
    void Waiting() override { Flush(); }

    // Writes what is gathered, and last after it.
    void Flush(const std::string& last = "") {
        pending_ += last;
        const SignalsHeld held;
        if (!pending_.empty()) {
            terminal_ << pending_;
            terminal_.flush();
            pending_.clear();
        }
        terminal_restore::SetTexts(terminalFd_, palette_.PutBackText(), palette_.ResumeText());
    }

private:
    const emu::Machine& machine_;
    PaletteFollower& palette_;
    LiveScreen& screen_;
    std::ostream& terminal_;
    int terminalFd_;
    std::string pending_;
};

}  // namespace

int RunOnTerminal(emu::Machine& pc, const HostRun& run, TerminalPalette& palette,
                  const StartColours& start, unsigned terminalColumns, std::ostream& terminal,
                  std::ostream& notes) {
    const std::string tail = StartEmulatedPc(pc, run, notes);
    PaletteFollower colours(palette, start, pc);
    LiveScreen screen(terminalColumns);
    TerminalFollower follower(pc, colours, screen, terminal, run.terminalFd);
    pc.SetObserver(&follower);
    const uint8_t exitCode = emu::RunProgram(ProgramEntry, tail);
    pc.SetObserver(nullptr);
    follower.Flush(screen.Follow(pc, false) + colours.PutBack(pc) + screen.Finish(pc));
    if (!WritePictureIfAsked(pc, run, notes)) return kPictureNotWrittenExit;
    return exitCode;
}
