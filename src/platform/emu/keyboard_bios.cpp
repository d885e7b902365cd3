// SPDX-License-Identifier: MIT
// The keyboard BIOS, int 16h, on the BIOS keyboard buffer in the BIOS data area as a PC BIOS
// keeps it: a ring of 16 words at 0040h:001Eh (one always free, so 15 keys), head and tail
// offsets at 001Ah and 001Ch, the ring's start and end at 0080h and 0082h. A program that puts
// keys there itself (as start states in the tests do) is read like any typed key. Tests and the
// host type keys with PushKey; they enter the buffer as reads make room. The host's keyboard
// feed is asked for keys as they are typed; a program polling for keys in real time sleeps
// between ticks instead of spinning.
#include <stdexcept>
#include <string>
#include <thread>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

constexpr uint16_t kBufferSlots = 16;

// The standard functions (00h, 01h) report keys of the enhanced keyboard's separate cursor and
// editing block, marked with character E0h, as their numeric keypad counterparts (character 0).
uint16_t AsStandardKey(uint16_t key) {
    return (LowByte(key) == 0xE0 && HighByte(key) != 0) ? MakeWord(HighByte(key), 0) : key;
}

// The slot after offset in the ring that the BIOS data area describes.
uint16_t NextSlot(const Machine::State& state, uint16_t offset) {
    const uint16_t next = static_cast<uint16_t>(offset + 2);
    return next >= state.BdaWord(bda::kKeyboardBufferEnd) ? state.BdaWord(bda::kKeyboardBufferStart)
                                                          : next;
}

bool BufferEmpty(const Machine::State& state) {
    return state.BdaWord(bda::kKeyboardHead) == state.BdaWord(bda::kKeyboardTail);
}

// Typed keys into the buffer while it has room.
void TakeTypedKeys(Machine::State& state) {
    while (!state.typedKeys.empty()) {
        const uint16_t tail = state.BdaWord(bda::kKeyboardTail);
        const uint16_t next = NextSlot(state, tail);
        if (next == state.BdaWord(bda::kKeyboardHead)) return;  // full
        state.SetBdaWord(tail, state.typedKeys.front());
        state.typedKeys.pop_front();
        state.SetBdaWord(bda::kKeyboardTail, next);
    }
}

uint16_t TakeKey(Machine::State& state, const char* function) {
    TakeTypedKeys(state);
    if (BufferEmpty(state) && state.keyboardFeed != nullptr) {
        state.keyboardFeed->TypeKeys(Pc(), KeyboardFeed::kUntilAKey);
        TakeTypedKeys(state);
    }
    if (BufferEmpty(state)) {
        throw std::logic_error(std::string("int 16h function ") + function +
                               " read a key with an empty key queue; a real PC would wait for "
                               "ever (push keys first)");
    }
    const uint16_t head = state.BdaWord(bda::kKeyboardHead);
    const uint16_t key = state.BdaWord(head);
    state.SetBdaWord(bda::kKeyboardHead, NextSlot(state, head));
    TakeTypedKeys(state);
    return key;
}

void ReportWaitingKey(Machine::State& state, Registers& regs, bool standard) {
    TakeTypedKeys(state);
    if (BufferEmpty(state) && state.keyboardFeed != nullptr) {
        state.keyboardFeed->TypeKeys(Pc(), KeyboardFeed::kNoWait);
        TakeTypedKeys(state);
    }
    if (BufferEmpty(state)) {
        // Nothing: a program polling in a loop waits here for a key or the next tick.
        const KeyboardFeed::Clock::time_point until = state.IdleCheckUntil();
        if (until != KeyboardFeed::kNoWait) {
            if (state.observer != nullptr) state.observer->Waiting();
            if (state.keyboardFeed != nullptr) {
                state.keyboardFeed->TypeKeys(Pc(), until);
                TakeTypedKeys(state);
            } else {
                std::this_thread::sleep_until(until);
            }
        }
    }
    if (BufferEmpty(state)) {
        regs.flags |= kZeroFlag;
        return;
    }
    const uint16_t key = state.BdaWord(state.BdaWord(bda::kKeyboardHead));
    regs.flags &= static_cast<uint16_t>(~kZeroFlag);
    regs.ax = standard ? AsStandardKey(key) : key;
}

}  // namespace

void RunKeyboardBios(Machine::State& state, Registers& regs) {
    switch (HighByte(regs.ax)) {
    case 0x00: regs.ax = AsStandardKey(TakeKey(state, "00h")); break;
    case 0x01: ReportWaitingKey(state, regs, true); break;
    case 0x10: regs.ax = TakeKey(state, "10h"); break;
    case 0x11: ReportWaitingKey(state, regs, false); break;
    default: break;
    }
}

void ResetKeyboard(Machine::State& state) {
    state.typedKeys.clear();
    state.SetBdaWord(bda::kKeyboardBufferStart, bda::kKeyboardBuffer);
    state.SetBdaWord(bda::kKeyboardBufferEnd, bda::kKeyboardBuffer + 2 * kBufferSlots);
    state.SetBdaWord(bda::kKeyboardHead, bda::kKeyboardBuffer);
    state.SetBdaWord(bda::kKeyboardTail, bda::kKeyboardBuffer);
}

void Machine::PushKey(uint16_t key) {
    state_->typedKeys.push_back(key);
    TakeTypedKeys(*state_);
}

void Machine::SetKeyboardFeed(KeyboardFeed* feed) { state_->keyboardFeed = feed; }

size_t Machine::KeysWaiting() const {
    const State& s = *state_;
    const uint16_t start = s.BdaWord(bda::kKeyboardBufferStart);
    const uint16_t size = static_cast<uint16_t>(s.BdaWord(bda::kKeyboardBufferEnd) - start);
    if (size == 0) return s.typedKeys.size();
    const uint16_t used = static_cast<uint16_t>(
        (s.BdaWord(bda::kKeyboardTail) - s.BdaWord(bda::kKeyboardHead) + size) % size);
    return used / 2 + s.typedKeys.size();
}

}  // namespace emu
