// SPDX-License-Identifier: MIT
// The Linux console (a virtual terminal), told by what it answers rather than by TERM: its own
// cursor sizes and its PC speaker.
#pragma once

#include <stdint.h>

// Whether fd is a Linux virtual console (it answers KDGETMODE).
bool IsLinuxConsole(int fd);

// Sounds the console's PC speaker with the timer count given (1193180 Hz divided by the
// frequency; 0 for silence), through KIOCSOUND. Quietly does nothing where that is not
// permitted.
void SoundConsoleSpeaker(int fd, uint16_t count);
