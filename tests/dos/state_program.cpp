// SPDX-License-Identifier: MIT
// STATE.COM NAME: sets up the start state NAME (see start_state.h) and ends with exit code 0,
// or 1 for an unknown name or a state it cannot set up.
#include "front/program.h"
#include "platform/platform.h"
#include "start_state.h"

namespace {

constexpr uint16_t kCommandTailLength = 0x80;

}  // namespace

extern "C" void ProgramEntry() {
    // The command tail: its length at PSP:80h, the characters from 81h, a blank first.
    const uint16_t psp = ProgramSegment();
    const uint8_t length = PeekByte(psp, kCommandTailLength);
    uint8_t name[kMaxStartStateName];
    uint8_t count = 0;
    for (uint8_t i = 0; i < length; ++i) {
        const uint8_t ch = PeekByte(psp, static_cast<uint16_t>(kCommandTailLength + 1 + i));
        if (ch == ' ') continue;
        if (count == kMaxStartStateName) EndProcess(1);
        name[count++] = ch;
    }
    EndProcess(SetUpStartState(name, count) ? 0 : 1);
}
