// SPDX-License-Identifier: MIT
// Where a ROM font's glyph for a code page 437 character comes from: a console font that has the
// character, of the same height or scaled from another height, else a look-alike character.
#pragma once

#include <stdint.h>

#include <set>
#include <string>
#include <vector>

#include "psf_font.h"

// One typeface in several heights.
using FontFamily = std::vector<PsfFont>;

// Scan lines of a glyph stretched or squeezed to another height: each target line takes the
// source lines that fall into it, ORed, so that a squeezed stroke is not lost.
std::vector<uint8_t> ScaleGlyph(const std::vector<uint8_t>& lines, unsigned height);

struct FoundGlyph {
    std::vector<uint8_t> lines;
    std::string note;  // how the glyph was derived; empty when the first family's font of the
                       // height had it
};

// The glyph of a Unicode character at height. The families are asked in order of preference,
// each font of a family by nearest height. Some fonts lend a character another one's dots (the
// 8-line console fonts draw Γ with the dots of ├ and φ with those of ÷): where a font draws two
// code page characters alike, the dots go to the one whose glyph in the family's next height
// they resemble more, and the other is looked for further. Throws std::runtime_error when no
// font has the character or its look-alike.
FoundGlyph FindGlyph(const std::vector<FontFamily>& families, unsigned height, char32_t character,
                     const std::set<char32_t>& codePage);
