// SPDX-License-Identifier: MIT
// Starting the console on a freshly powered-on emulated PC, as a process would.
#pragma once

#include <gtest/gtest.h>
#include <stdint.h>

#include "console/console_state.h"
#include "platform/emu/machine.h"

// The video set-up found at start: a BIOS mode and the ROM font loaded after it (0 keeps the
// mode's own font).
struct VideoSetup {
    uint8_t mode;
    uint8_t fontHeight;
};

constexpr VideoSetup kMode3Font16{0x03, 0};

// Powers the PC on, sets the mode and font up, then runs the process and console start-ups.
void StartConsoleOn(VideoSetup setup);

// The process and console start-ups alone, on the machine as it stands.
void StartProcessAndConsole();

// The console's cursor in screen coordinates, packed as the BIOS keeps it.
uint16_t ConsoleCursorOnScreen();

// A console started in mode 3 with the 8x16 font and an empty call log.
class ConsoleTest : public ::testing::Test {
protected:
    void SetUp() override { StartOn(kMode3Font16); }

    void StartOn(VideoSetup setup) {
        StartConsoleOn(setup);
        emu::Pc().ClearLog();
    }
};
