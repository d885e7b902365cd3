// The keyboard BIOS, int 16h, on a queue of keystrokes that tests and the host fill.
#include <stdexcept>
#include <string>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

// The standard functions (00h, 01h) report keys of the enhanced keyboard's separate cursor and
// editing block, marked with character E0h, as their numeric keypad counterparts (character 0).
uint16_t AsStandardKey(uint16_t key) {
    return (LowByte(key) == 0xE0 && HighByte(key) != 0) ? MakeWord(HighByte(key), 0) : key;
}

uint16_t TakeKey(Machine::State& state, const char* function) {
    if (state.keys.empty()) {
        throw std::logic_error(std::string("int 16h function ") + function +
                               " read a key with an empty key queue; a real PC would wait for "
                               "ever (push keys first)");
    }
    const uint16_t key = state.keys.front();
    state.keys.pop_front();
    return key;
}

void ReportWaitingKey(Machine::State& state, Registers& regs, bool standard) {
    if (state.keys.empty()) {
        regs.flags |= kZeroFlag;
        return;
    }
    regs.flags &= static_cast<uint16_t>(~kZeroFlag);
    regs.ax = standard ? AsStandardKey(state.keys.front()) : state.keys.front();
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

void Machine::PushKey(uint16_t key) { state_->keys.push_back(key); }

size_t Machine::KeysWaiting() const { return state_->keys.size(); }

}  // namespace emu
