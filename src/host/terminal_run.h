// A run of textpal in terminal mode: the emulated PC's 16 text colours are the terminal's, and
// its screen is drawn on the terminal as the program writes it.
#pragma once

#include <ostream>

#include "host/host_run.h"
#include "host/terminal_query.h"

// Runs the program on a freshly powered-on emulated PC whose text colours start from the
// terminal's colours; every change of the colours and of the screen goes to the terminal at
// once. At the end the terminal's colours are what the program left (the colours before a fade
// that Ctrl-C broke off), and the cursor is on the line below what was drawn. Returns the
// program's exit code.
int RunOnTerminal(const HostRun& run, const TerminalColours& colours, unsigned terminalColumns,
                  std::ostream& terminal, std::ostream& notes);
