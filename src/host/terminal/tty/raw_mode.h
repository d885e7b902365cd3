// SPDX-License-Identifier: MIT
// The terminal in raw mode for as long as a RawMode lives. Raw modes nest (the questions' answers
// may still be owed while the program's keyboard is raw): a signal that ends or stops the
// program puts back the modes from before the outermost (terminal_restore), a continue brings
// back the innermost.
#pragma once

#include <termios.h>

class RawMode {
public:
    enum class Use {
        // Reading a terminal's answers: no echo and no line editing, reads that return what is
        // there. Signals stay on, so Ctrl-C still reaches the program.
        kAnswers,
        // The program's keys: as kAnswers, and every byte as typed (no CR to LF, no Ctrl-S/Q flow
        // control, no Ctrl-V), reads that wait for a byte.
        kKeys,
    };

    // Nothing is changed when fd is no terminal (Active() is false then).
    RawMode(int fd, Use use);
    ~RawMode() { End(); }
    RawMode(const RawMode&) = delete;
    RawMode& operator=(const RawMode&) = delete;

    bool Active() const { return active_; }
    // Puts the modes from before back now.
    void End();

private:
    int fd_;
    termios saved_{};
    bool active_ = false;
};
