// SPDX-License-Identifier: MIT
// Where the program lies: a .COM program runs with CS = DS = ES = SS = its program segment
// prefix, and its data are addressed by DS.
#include <stdint.h>

#include "platform/platform.h"

namespace {

uint16_t DataSegment() {
    uint16_t segment;
    asm("movw %%ds, %[segment]" : [segment] "=r"(segment));
    return segment;
}

}  // namespace

FarAddress AddressOf(const void* programData) {
    return {static_cast<uint16_t>(reinterpret_cast<uintptr_t>(programData)), DataSegment()};
}

uint16_t CodeSegment() {
    uint16_t segment;
    asm("movw %%cs, %[segment]" : [segment] "=r"(segment));
    return segment;
}

uint16_t ProgramSegment() { return CodeSegment(); }
