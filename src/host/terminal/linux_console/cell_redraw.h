// SPDX-License-Identifier: MIT
// The console's screen drawn again without a flash: each of its cells read from the console's
// cells device (/dev/vcsaN) and written back as it is, which makes the console draw the cells
// again in the palette it has now. The device is kept open where a signal handler can reach it:
// one console a process.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace cell_redraw {

// The cells device of a virtual console, by the console's device number (/dev/ttyN: major 4,
// minor N from 1 to 63); nothing for any other device (tty0, whichever console is in front, has
// no cells of its own).
std::optional<std::string> CellsDevicePath(dev_t console);

// Opens a cells device for reading and writing; false where textpal may not (only their owner
// and group may: root and tty on Debian).
bool Open(const std::string& path);
void Close();

// Draws the screen again: its cells read and written back, a block at a time, past the header
// (rows, columns, cursor), which stays as it is. Nothing when no device is open.
// Async-signal-safe.
void RedrawNow();

}  // namespace cell_redraw
