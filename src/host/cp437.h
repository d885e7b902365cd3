// Code page 437, the PC's character set, as Unicode text.
#pragma once

#include <stdint.h>

#include <string>

// The UTF-8 form of the glyph that a PC shows for a CP437 character code. Codes 01h-1Fh and 7Fh
// are the graphic glyphs the screen shows for them (smileys, card suits, arrows, the house),
// not control characters; code 00h shows as a blank.
const std::string& Cp437Glyph(uint8_t code);
