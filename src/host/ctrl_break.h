// Ctrl-C on the host is Ctrl-Break on the emulated PC.
#pragma once

// From now on SIGINT presses Ctrl-Break on emu::Pc(), whose program then ends through its own
// Ctrl-Break handler.
void CatchCtrlC();
