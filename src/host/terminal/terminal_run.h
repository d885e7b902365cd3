// SPDX-License-Identifier: MIT
// A run of textpal in terminal mode: the emulated PC's 16 text colours are the terminal's, and
// its screen is drawn on the terminal as the program writes it.
#pragma once

#include <ostream>

#include "host/run/host_run.h"
#include "host/terminal/terminal_palette.h"
#include "host/terminal/tty/terminal_size.h"
#include "platform/emu/machine.h"

// Runs the program on pc (emu::Pc(), freshly powered on) with text colours that start from the
// terminal's start colours; every change of the colours and of the screen goes to the terminal
// at once, the colours through palette. At the end the terminal's colours are what the program
// left (the colours before a fade that Ctrl-C broke off) and the palette keeps them, and the
// cursor is on the line below what was drawn. Until then, a signal that ends or stops the
// program puts the colours back on run.terminalFd first (terminal_restore). The keyboard's
// terminal is in the program's mode (raw) from the start. The screen is shown as far as a
// terminal of terminalSize shows it, and drawn again for the new size when run.terminalFd is
// resized (SIGWINCH). Returns the program's exit code.
int RunOnTerminal(emu::Machine& pc, const HostRun& run, TerminalPalette& palette,
                  const StartColours& start, TerminalSize terminalSize, std::ostream& terminal,
                  std::ostream& notes);
