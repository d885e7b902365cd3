// SPDX-License-Identifier: MIT
// How many colours a terminal type has, as the terminfo database describes it (libtinfo).
#pragma once

#include <optional>

// The "colors" capability of the terminal type: 0 when the type has none (vt100, xterm-mono),
// nothing when terminfo does not know the type.
std::optional<int> TerminfoColours(const char* term);
