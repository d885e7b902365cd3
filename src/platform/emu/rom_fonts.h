// SPDX-License-Identifier: MIT
// The video BIOS ROM's fonts: the 256 code page 437 glyphs at 8, 14 and 16 scan lines, one byte
// a scan line (bit 7 the leftmost dot), made at build time from Debian's console fonts.
#pragma once

#include <stdint.h>

namespace emu {

extern const uint8_t kRomFont8x8[256 * 8];
extern const uint8_t kRomFont8x14[256 * 14];
extern const uint8_t kRomFont8x16[256 * 16];

}  // namespace emu
