// SPDX-License-Identifier: MIT
#include "host/terminal/input/terminal_keyboard.h"

#include <errno.h>
#include <poll.h>
#include <unistd.h>

#include "host/terminal/input/keys.h"

namespace {

// How long a check for a key waits for one to come, so that a program polling the keyboard in
// a loop does not keep a processor busy.
constexpr int kCheckWaitMs = 1;
constexpr uint16_t kCtrlBreakKey = 0x0000;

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
    pending_.clear();
}

void TerminalKeyboard::ReadAvailable(int timeoutMs) {
    pollfd input{fd_, POLLIN, 0};
    if (ended_ || poll(&input, 1, timeoutMs) <= 0) return;  // nothing, or a signal came
    char bytes[256];
    const ssize_t count = read(fd_, bytes, sizeof bytes);
    if (count > 0) {
        pending_.append(bytes, static_cast<size_t>(count));
        lastByte_ = std::chrono::steady_clock::now();
    } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
        ended_ = true;
    }
}

// Types what the pending bytes hold; true when that was at least one key or Ctrl-Break.
bool TerminalKeyboard::TypeDecoded(emu::Machine& pc, bool idle) {
    const DecodedKeys decoded = DecodeTerminalKeys(pending_, idle);
    pending_.erase(0, decoded.consumed);
    for (const TypedKey& key : decoded.keys) {
        if (key.kind == TypedKey::Kind::CtrlBreak) {
            pc.PressCtrlBreak();  // typed below as the presses are counted
        } else {
            pc.PushKey(key.word);
        }
    }
    bool typed = !decoded.keys.empty();
    for (const uint32_t presses = pc.CtrlBreakPresses(); ctrlBreaksSeen_ != presses;
         ++ctrlBreaksSeen_) {
        pc.PushKey(kCtrlBreakKey);
        typed = true;
    }
    return typed;
}

bool TerminalKeyboard::Idle() const {
    return ended_ || (!pending_.empty() && std::chrono::steady_clock::now() - lastByte_ >= kKeyTime);
}

void TerminalKeyboard::KeysAsked(emu::Machine& pc) {
    if (started_) return;
    // Ctrl-Break pressed before the program asked for keys is no key.
    started_ = true;
    ctrlBreaksSeen_ = pc.CtrlBreakPresses();
    EnterRawMode();
}

void TerminalKeyboard::TypeKeys(emu::Machine& pc, bool wait) {
    KeysAsked(pc);
    if (!wait) {
        ReadAvailable(kCheckWaitMs);
        TypeDecoded(pc, Idle());
        return;
    }
    while (!TypeDecoded(pc, Idle())) {
        if (ended_ && pending_.empty()) {
            pc.PressCtrlBreak();
            TypeDecoded(pc, true);
            return;
        }
        // Wait for a byte; with a key begun, no longer than its bytes may take.
        int timeoutMs = -1;
        if (!pending_.empty()) {
            const auto left = kKeyTime - (std::chrono::steady_clock::now() - lastByte_);
            timeoutMs = static_cast<int>(
                std::chrono::ceil<std::chrono::milliseconds>(left).count());
            if (timeoutMs < 1) timeoutMs = 1;
        }
        ReadAvailable(timeoutMs);
    }
}
