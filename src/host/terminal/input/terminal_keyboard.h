// SPDX-License-Identifier: MIT
// The keyboard of a program running on the emulated PC: the keys typed on the terminal (or read
// from standard input when that is no terminal), typed into the keyboard BIOS as the program
// asks for keys.
#pragma once

#include <stdint.h>

#include <chrono>
#include <optional>
#include <vector>

#include "host/terminal/input/keys.h"
#include "host/terminal/tty/raw_mode.h"
#include "platform/emu/machine.h"

class TerminalKeyboard final : public emu::KeyboardFeed {
public:
    // Keys from fd. A terminal is put in raw mode (no line editing, no echo, Ctrl-C still a
    // signal) when the program first asks for a key, and put back when the run ends (Restore,
    // or at the latest the destructor); a program that never reads keys leaves it alone.
    explicit TerminalKeyboard(int fd);
    ~TerminalKeyboard();
    TerminalKeyboard(const TerminalKeyboard&) = delete;
    TerminalKeyboard& operator=(const TerminalKeyboard&) = delete;

    // The program's first call of the keyboard BIOS puts a terminal in raw mode (or the run's
    // start, to have the terminal in the program's mode from then on).
    void KeysAsked(emu::Machine& pc) override;
    // Types the keys that have come: each Ctrl-Break pressed since the last call as the key
    // word 0000h (as a PC BIOS puts it in the buffer), Ctrl-C read as a byte (from a pipe) as a
    // press of Ctrl-Break; waits for a key until until. At the end of the input (a pipe or file
    // read to its end, a terminal gone) no key will ever come: a check or read that finds none
    // gets Ctrl-Break instead, again at most once a timer tick while the program goes on
    // asking. A wait also ends, without a key, when the terminal is resized (ResizeWakeFd), so
    // that the screen can be drawn again. A stop that waits for the terminal's late answers
    // (StopsTakenAtWaits) is taken in the wait, which then goes on.
    void TypeKeys(emu::Machine& pc, Clock::time_point until) override;
    // Puts the terminal back; a program run after it starts afresh.
    void ProgramEnded() override;

    // Puts the terminal back as it was, if raw mode was set. A signal that ends the process
    // (SIGTERM, SIGHUP, SIGQUIT) puts it back too, and a stop (Ctrl-Z) puts it back until the
    // process goes on.
    void Restore();

    // How long a key's bytes may take: an Esc with nothing after it for this long is the Esc
    // key, an unfinished sequence is dropped.
    static constexpr std::chrono::milliseconds kKeyTime{50};

    // How often the end of the input presses Ctrl-Break while the program asks for keys: once
    // a timer tick.
    static constexpr std::chrono::milliseconds kEndOfInputBreakInterval{55};

private:
    bool TypeDecoded(emu::Machine& pc, bool idle);
    bool Idle() const;  // no more bytes of the pending key will come
    // Waits until bytes come (and reads them), the input ends, or until; false when a resize
    // ended the wait.
    bool ReadUntil(Clock::time_point until);
    void EnterRawMode();

    int fd_;
    bool terminal_;
    std::optional<RawMode> raw_;
    bool ended_ = false;
    KeyDecoder decoder_;
    std::vector<TypedKey> decoded_;  // keys read, not yet typed
    Clock::time_point lastByte_;
    uint32_t ctrlBreaksSeen_ = 0;
    bool started_ = false;
    Clock::time_point nextEndOfInputBreak_{};  // when the end of the input may press again
};
