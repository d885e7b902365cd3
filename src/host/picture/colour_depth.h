// How the Linux program may colour what it writes: whether escape sequences may go out at all,
// and in which of the terminal's colour encodings.
#pragma once

#include <stdint.h>

#include <string>

#include "host/shared/rgb8.h"

enum class ColourDepth : uint8_t {
    None,        // plain text, no escape sequence at all
    Palette256,  // the nearest entries of xterm's 256-colour palette (SGR 38;5 and 48;5)
    TrueColour,  // 24-bit colour (SGR 38;2 and 48;2)
};

// No escape sequences when the output is not a terminal, TERM is "dumb" or NO_COLOR holds a value
// (no-color.org); 24-bit colour when COLORTERM says "truecolor" or "24bit"; otherwise the
// 256-colour palette. An unset variable is nullptr.
ColourDepth ChooseColourDepth(bool outputIsTerminal, const char* term, const char* noColor,
                              const char* colorTerm);

// The colour of an entry of xterm's standard 256-colour palette from 16 on: the 6x6x6 cube
// (16-231, levels 0, 95, 135, 175, 215, 255) and the greys 8, 18 .. 238 (232-255).
Rgb8 XtermPaletteColour(uint8_t entry);

// The entry of 16-255 nearest to a colour, by the "redmean" weighted distance (a cheap
// approximation of how far apart two colours look, which weighs red and blue by how red the
// pair is). Entries 0-15 are left out: each terminal, and each user, sets those as it likes.
uint8_t NearestXtermEntry(Rgb8 colour);

// The SGR parameters that select a colour as the foreground or the background, in a depth
// that has colour: "38;2;r;g;b" or "48;5;n".
std::string SgrColour(ColourDepth depth, Rgb8 colour, bool background);
