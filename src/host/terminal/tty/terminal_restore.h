// SPDX-License-Identifier: MIT
// What gives the user's terminal back if textpal ends or stops on a signal in the middle of a
// run: the modes to put back while the answers are read in raw mode, and the text that puts the
// colours, the default colours and the rendition back; after a stop, what brings the run's own
// colours and modes back. Kept in fixed buffers, so that a signal handler can send them without
// allocating. The run updates them with the handled signals blocked (SignalsHeld).
#pragma once

#include <signal.h>
#include <termios.h>

#include <string_view>

namespace terminal_restore {

// The terminal is in raw mode (rawModes) on fd; savedModes are its modes before. Raw modes nest
// (each SetModes ended by a ClearModes, the last first): a signal puts back the modes from before
// the first.
void SetModes(int fd, const termios& savedModes, const termios& rawModes);
// The raw mode set last has ended.
void ClearModes();

// What puts the terminal back on fd (sent before the modes are put back), and what brings the
// run's colours back after a stop. A text too long for the buffers is kept cut to nothing
// rather than cut in the middle of a control sequence.
void SetTexts(int fd, std::string_view putBack, std::string_view resume);
void ClearTexts();

// In a signal handler: sends the put-back text and the default rendition, and puts the modes
// back. Async-signal-safe.
void PutBackNow();
// In a signal handler, after a stop: the run's colours and raw mode again. Async-signal-safe.
void ResumeNow();

}  // namespace terminal_restore

// Blocks the signals whose handlers use the texts above (and Ctrl-C's) while it lives: what is
// written to the terminal and the texts kept for a signal then stay in step.
class SignalsHeld {
public:
    SignalsHeld();
    ~SignalsHeld();
    SignalsHeld(const SignalsHeld&) = delete;
    SignalsHeld& operator=(const SignalsHeld&) = delete;

private:
    sigset_t before_;
};

// The signals textpal handles to keep the terminal safe: SIGINT (Ctrl-C), SIGTERM, SIGHUP,
// SIGQUIT and SIGTSTP.
sigset_t HandledSignals();
