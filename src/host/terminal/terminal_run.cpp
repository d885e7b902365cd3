// SPDX-License-Identifier: MIT
// A run in terminal mode: the machine's changes sent to the terminal as they happen.
#include "host/terminal/terminal_run.h"

#include "host/terminal/cursor_look.h"
#include "host/terminal/linux_console/linux_console.h"
#include "host/terminal/live_screen.h"
#include "host/terminal/osc/xterm_cursor.h"
#include "host/terminal/palette_follower.h"
#include "host/terminal/tty/ending_signals.h"
#include "host/terminal/tty/resize_signal.h"
#include "host/terminal/tty/terminal_restore.h"
#include "runtime/program_entry.h"

#include <optional>

namespace {

// Sends the changes the machine reports to the terminal: colours, cells, the cursor's look, and
// on the Linux console the speaker. They are gathered, and written when the program is about to
// wait (a fade's next step, a key) and at the end, so that each step shows at once in one
// write. What puts the terminal back on a signal follows what has been written.
class TerminalFollower : public emu::MachineObserver {
public:
    TerminalFollower(const emu::Machine& machine, PaletteFollower& palette, LiveScreen& screen,
                     std::ostream& terminal, int terminalFd, int linuxConsoleFd)
        : machine_(machine), palette_(palette), screen_(screen), terminal_(terminal),
          terminalFd_(terminalFd), linuxConsoleFd_(linuxConsoleFd),
          look_(machine.CursorShape(), machine.CharacterHeight(),
                linuxConsoleFd >= 0 ? kLinuxConsoleCursor : kXtermCursor) {}
    ~TerminalFollower() { terminal_restore::ClearTexts(); }

    void PaletteChanged() override { pending_ += palette_.Follow(machine_); }
    void ScreenChanged(bool cleared) override {
        pending_ += screen_.Follow(machine_, cleared);
        const std::string look = look_.Follow(machine_.CursorShape(), machine_.CharacterHeight());
        if (!look.empty()) pending_ += screen_.PlaceCursor(machine_) + look;
    }
    void Waiting() override {
        RedrawIfResized();
        Flush();
        // With what it shows out, a stop that waits for the terminal's late answers is taken.
        TakeNotedStop();
    }
    void SpeakerChanged() override {
        if (linuxConsoleFd_ < 0) return;
        // Count 0 is 65536 to the timer: the lowest tone, the nearest KIOCSOUND can sound.
        const uint16_t count = machine_.PitChannel2Count();
        const uint16_t lowest = 0xFFFF;
        SoundConsoleSpeaker(linuxConsoleFd_,
                            machine_.SpeakerSounding() ? (count != 0 ? count : lowest) : 0);
    }

    // Before the program waits for a key: the terminal's cursor where the program's is. A
    // program that polls for keys asks often: nothing is written when nothing changed.
    void ShowCursor() {
        RedrawIfResized();
        const std::string place = screen_.PlaceCursor(machine_);
        if (pending_.empty() && place == placeSent_) return;
        Flush(place);
    }

    // At the end: the terminal's own cursor back if the program changed its look, and silence.
    std::string PutBack() {
        if (linuxConsoleFd_ >= 0) SoundConsoleSpeaker(linuxConsoleFd_, 0);
        return look_.PutBack();
    }

    // Writes what is gathered, and last after it.
    void Flush(const std::string& last = "") {
        pending_ += last;
        if (pending_.empty()) return;
        {
            // What a signal puts back covers what is about to be written; the write itself is
            // not held up against signals, so that one ends the run even while the terminal's
            // output is stopped (Ctrl-S).
            const SignalsHeld held;
            terminal_restore::SetTexts(terminalFd_, palette_.PutBackText(), palette_.ResumeText());
        }
        terminal_ << pending_;
        terminal_.flush();
        palette_.ChangesWritten();
        pending_.clear();
        placeSent_ = last;
    }

private:
    // After the terminal's size changed (SIGWINCH, marked by its handler): the screen drawn
    // again, whole, for the new size.
    void RedrawIfResized() {
        if (!ResizePending() || !TakeResize()) return;
        screen_.Resize(SizeOfTerminal(terminalFd_));
        pending_ += screen_.Follow(machine_, true);
    }

    const emu::Machine& machine_;
    PaletteFollower& palette_;
    LiveScreen& screen_;
    std::ostream& terminal_;
    int terminalFd_;
    int linuxConsoleFd_;
    CursorLookFollower look_;
    std::string pending_;
    std::string placeSent_;  // the cursor placement written last, if nothing was written after it
};

// The run's keyboard, with the terminal's cursor put where the program's is whenever the
// program asks for a key.
class KeyboardShowingCursor : public emu::KeyboardFeed {
public:
    KeyboardShowingCursor(emu::KeyboardFeed& keyboard, TerminalFollower& follower)
        : keyboard_(keyboard), follower_(follower) {}
    void KeysAsked(emu::Machine& pc) override { keyboard_.KeysAsked(pc); }
    // The keyboard's wait ends early when the terminal is resized: the screen is drawn again,
    // and the wait goes on.
    void TypeKeys(emu::Machine& pc, Clock::time_point until) override {
        do {
            follower_.ShowCursor();
            keyboard_.TypeKeys(pc, until);
        } while (pc.KeysWaiting() == 0 && Clock::now() < until);
    }
    void ProgramEnded() override { keyboard_.ProgramEnded(); }

private:
    emu::KeyboardFeed& keyboard_;
    TerminalFollower& follower_;
};

}  // namespace

int RunOnTerminal(emu::Machine& pc, const HostRun& run, TerminalPalette& palette,
                  const StartColours& start, TerminalSize terminalSize, std::ostream& terminal,
                  std::ostream& notes) {
    const std::string tail = StartEmulatedPc(pc, run, notes);
    PaletteFollower colours(palette, start, pc);
    LiveScreen screen(terminalSize, palette.TextRendition());
    TerminalFollower follower(pc, colours, screen, terminal, run.terminalFd, run.linuxConsoleFd);
    pc.SetObserver(&follower);
    uint8_t exitCode = 0;
    {
        // While the program runs, a resize of the terminal draws its screen again.
        std::optional<ResizeWatch> resizes;
        if (run.terminalFd >= 0) resizes.emplace();
        std::optional<KeyboardShowingCursor> keyboard;
        if (run.keyboard != nullptr) {
            pc.SetKeyboardFeed(&keyboard.emplace(*run.keyboard, follower));
            // The terminal in the program's mode from the start, as for its first key question:
            // a key typed before it is not echoed by the terminal's line mode.
            keyboard->KeysAsked(pc);
        }
        exitCode = emu::RunProgram(ProgramEntry, tail);
        pc.SetKeyboardFeed(run.keyboard);
    }
    pc.SetObserver(nullptr);
    follower.Flush(screen.Follow(pc, false) + colours.PutBack(pc) + follower.PutBack() +
                   screen.Finish(pc));
    palette.KeepColours();
    if (!WritePictureIfAsked(pc, run, notes)) return kPictureNotWrittenExit;
    return exitCode;
}
