// SPDX-License-Identifier: MIT
// The cursor sizes of xterm-like terminals (DECSCUSR: ESC [ n SP q, 0 the terminal's own).
// DECSCUSR has no half block: a half block is shown as a full block.
#pragma once

#include "host/terminal/cursor_dialect.h"

inline constexpr CursorDialect kXtermCursor = {
    "\x1B[4 q", "\x1B[2 q", "\x1B[2 q", "\x1B[0 q\x1B[?25h"};
