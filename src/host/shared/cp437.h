// SPDX-License-Identifier: MIT
// Code page 437, the PC's character set, as Unicode text and back.
#pragma once

#include <stdint.h>

#include <string>
#include <string_view>

// The UTF-8 form of the glyph that a PC shows for a CP437 character code. Codes 01h-1Fh and 7Fh
// are the graphic glyphs the screen shows for them (smileys, card suits, arrows, the house),
// not control characters; code 00h shows as a blank.
std::string_view Cp437Glyph(uint8_t code);

// UTF-8 text in CP437, one byte a character: ASCII as it is, every other character as the code
// whose glyph it is (so "é" is 82h and "☺" 01h), "?" for a character CP437 lacks and for each
// piece of text that is not well-formed UTF-8.
std::string Cp437FromUtf8(std::string_view text);
