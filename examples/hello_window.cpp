// SPDX-License-Identifier: MIT
// The smallest program on the console library: a window, white on blue, and a line in it.
#include "console_program/console_program.h"

void ConsoleMain() {
    SetWindow(21, 10, 60, 12);  // columns 21-60 of rows 10-12
    SetBackground(1);
    SetForeground(15);
    ClearWindow();
    WriteLine(StandardOutput(), " Hello from a window.");
}
