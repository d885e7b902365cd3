// SPDX-License-Identifier: MIT
// A freshly powered-on emulated PC for each test, and a short way to call its BIOS.
#pragma once

#include <gtest/gtest.h>

#include "platform/emu/machine.h"
#include "platform/platform.h"

class PoweredOnPc : public ::testing::Test {
protected:
    void SetUp() override { pc.PowerOn(); }

    emu::Machine& pc = emu::Pc();
};

inline Registers Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                       uint16_t es = 0, uint16_t bp = 0) {
    Registers regs{ax, bx, cx, dx, bp, es, 0};
    CallVideoBios(regs);
    return regs;
}
