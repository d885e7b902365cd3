// SPDX-License-Identifier: MIT
#include "host/terminal/input/terminal_keyboard.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "host/terminal/input/keys.h"
#include "host/terminal/tty/ending_signals.h"
#include "host/terminal/tty/resize_signal.h"

namespace {

constexpr uint16_t kCtrlBreakKey = 0x0000;

// Milliseconds from now until until, for poll: -1 for no limit, 0 when it has passed.
int PollTimeout(emu::KeyboardFeed::Clock::time_point until) {
    if (until == emu::KeyboardFeed::kUntilAKey) return -1;
    const auto left = until - emu::KeyboardFeed::Clock::now();
    if (left <= left.zero()) return 0;
    return static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count());
}

}  // namespace

TerminalKeyboard::TerminalKeyboard(int fd) : fd_(fd), terminal_(isatty(fd) == 1) {}

TerminalKeyboard::~TerminalKeyboard() { Restore(); }

void TerminalKeyboard::EnterRawMode() {
    if (terminal_ && !(raw_ && raw_->Active())) raw_.emplace(fd_, RawMode::Use::kKeys);
}

void TerminalKeyboard::Restore() { raw_.reset(); }

void TerminalKeyboard::ProgramEnded() {
    Restore();
    started_ = false;
    decoder_ = {};
    decoded_.clear();
}

bool TerminalKeyboard::ReadUntil(Clock::time_point until) {
    // A stop that waits for the terminal's late answers is taken before the wait, and ends it.
    TakeNotedStop();
    pollfd watched[3] = {{ended_ ? -1 : fd_, POLLIN, 0},
                         {ResizeWakeFd(), POLLIN, 0},
                         {StopWakeFd(), POLLIN, 0}};
    if (poll(watched, 3, PollTimeout(until)) <= 0) return true;  // nothing, or a signal came
    if (watched[1].revents != 0) return false;
    if (watched[0].revents == 0) return true;
    char bytes[256];
    const ssize_t count = read(fd_, bytes, sizeof bytes);
    if (count > 0) {
        const std::string_view read(bytes, static_cast<size_t>(count));
        for (const TypedKey& key : decoder_.Feed(read)) {
            decoded_.push_back(key);
        }
        lastByte_ = Clock::now();
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        ended_ = true;
    }
    return true;
}

// Types what the pending bytes hold; true when that was at least one key or Ctrl-Break.
bool TerminalKeyboard::TypeDecoded(emu::Machine& pc, bool idle) {
    std::vector<TypedKey> keys = std::exchange(decoded_, {});
    if (idle) {
        for (const TypedKey& key : decoder_.EndPending()) keys.push_back(key);
    }
    for (const TypedKey& key : keys) {
        if (key.kind == TypedKey::Kind::CtrlBreak) {
            pc.PressCtrlBreak();  // typed below as the presses are counted
        } else {
            pc.PushKey(key.word);
        }
    }
    bool typed = !keys.empty();
    for (const uint32_t presses = pc.CtrlBreakPresses(); ctrlBreaksSeen_ != presses;
         ++ctrlBreaksSeen_) {
        pc.PushKey(kCtrlBreakKey);
        typed = true;
    }
    return typed;
}

bool TerminalKeyboard::Idle() const {
    return ended_ || (decoder_.Pending() && Clock::now() - lastByte_ >= kKeyTime);
}

void TerminalKeyboard::KeysAsked(emu::Machine& pc) {
    if (started_) return;
    // Ctrl-Break pressed before the program asked for keys is no key.
    started_ = true;
    ctrlBreaksSeen_ = pc.CtrlBreakPresses();
    EnterRawMode();
}

void TerminalKeyboard::TypeKeys(emu::Machine& pc, Clock::time_point until) {
    KeysAsked(pc);
    bool looked = false;  // whether the input was looked at in this call
    while (!TypeDecoded(pc, Idle())) {
        const Clock::time_point now = Clock::now();
        if (ended_ && !decoder_.Pending()) {
            // No key will ever come.
            if (now >= nextEndOfInputBreak_) {
                nextEndOfInputBreak_ = now + kEndOfInputBreakInterval;
                pc.PressCtrlBreak();
                TypeDecoded(pc, true);
                return;
            }
            if (now >= until || !ReadUntil(std::min(until, nextEndOfInputBreak_))) return;
            continue;
        }
        if (now >= until && looked) return;
        // Wait for a byte; with a key begun, no longer than its bytes may take.
        const Clock::time_point keyEnd = decoder_.Pending() ? lastByte_ + kKeyTime : kUntilAKey;
        looked = true;
        if (!ReadUntil(std::min(until, keyEnd))) return;
    }
}
