// SPDX-License-Identifier: MIT
#include "console_fixture.h"

#include "runtime/process.h"

// Brings the machine up before the runtime, because console start-up takes its mode, font height
// and cursor from what the BIOS holds by then.
void StartProcessAndConsole() {
    const ModuleState states[] = {{&Console, sizeof Console}};
    ProcessStartup(states, 1);
    ConsoleStartup();
}

void StartConsoleOn(VideoSetup setup) {
    emu::Pc().PowerOn();
    emu::Pc().SetModeForTest(setup.mode);
    if (setup.fontHeight != 0) emu::Pc().LoadRomFontForTest(setup.fontHeight);
    StartProcessAndConsole();
}

uint16_t ConsoleCursorOnScreen() {
    // The console's cursor counts from the window's corner, so the corner is added.
    return PackCell(static_cast<uint8_t>(CellColumn(Console.WindowTopLeft) + Console.CursorColumn),
                    static_cast<uint8_t>(CellRow(Console.WindowTopLeft) + Console.CursorRow));
}
