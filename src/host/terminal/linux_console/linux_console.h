// SPDX-License-Identifier: MIT
// The Linux console (a virtual terminal), told by what it answers rather than by TERM: its own
// cursor sizes and its PC speaker.
#pragma once

#include <stdint.h>

#include "host/terminal/cursor_dialect.h"

// Its cursor sizes (console_codes(4): ESC [ ? n c, n the size, 0 the console's own).
inline constexpr CursorDialect kLinuxConsoleCursor = {
    "\x1B[?2c", "\x1B[?4c", "\x1B[?6c", "\x1B[?0c\x1B[?25h"};

// Sounds the console's PC speaker with the timer count given (1193180 Hz divided by the
// frequency; 0 for silence), through KIOCSOUND. Quietly does nothing where that is not
// permitted.
void SoundConsoleSpeaker(int fd, uint16_t count);
