// SPDX-License-Identifier: MIT
// textpal --reset: the terminal's own colours back, on the terminal itself.
#pragma once

#include <optional>
#include <ostream>
#include <string>

// Puts the 16 colours and the default colours of the controlling terminal (/dev/tty) back to
// the terminal's own, whatever standard output is: no escape sequence goes anywhere else. The
// Linux console's palette is reset as the console takes it; notes get what it says on the way.
// Returns why it could not (no terminal, a write that failed), or nothing when it did.
std::optional<std::string> ResetTerminalColours(std::ostream& notes);
