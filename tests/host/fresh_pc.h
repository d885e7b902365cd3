// SPDX-License-Identifier: MIT
// The emulated PC that the platform functions act on, powered on afresh for a run.
#pragma once

#include "platform/emu/machine.h"

inline emu::Machine& FreshPc() {
    emu::Pc().PowerOn();
    return emu::Pc();
}
