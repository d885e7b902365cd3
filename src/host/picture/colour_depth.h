// SPDX-License-Identifier: MIT
// How the Linux program may colour what it writes: whether escape sequences may go out at all,
// and in which of the terminal's colour encodings.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include "host/shared/colour_when.h"
#include "host/shared/rgb8.h"

enum class ColourDepth : uint8_t {
    None,        // plain text, no escape sequence at all
    Palette256,  // the nearest entries of xterm's 256-colour palette (SGR 38;5 and 48;5)
    TrueColour,  // 24-bit colour (SGR 38;2 and 48;2)
};

// What the colour decision looks at. An unset variable is nullptr. terminfoColours answers how
// many colours terminfo gives a terminal type (0 for none), or nothing when terminfo does not
// know the type; it is asked only when the decision needs it.
struct ColourSettings {
    ColourWhen when = ColourWhen::Auto;
    bool outputIsTerminal = false;
    const char* term = nullptr;
    const char* noColor = nullptr;
    const char* cliColorForce = nullptr;
    const char* colorTerm = nullptr;
    std::optional<int> (*terminfoColours)(const char* term) = nullptr;
};

// Never: no escape sequences. Always: colour wherever the output goes. Auto: none when NO_COLOR
// holds a value (no-color.org); colour into a pipe or a file too when CLICOLOR_FORCE holds a
// value other than "0"; otherwise colour only on a terminal whose type has colours: not when
// TERM is unset, empty or "dumb", nor when terminfo gives the type fewer than 8 colours (vt100,
// xterm-mono). A type terminfo does not know keeps its colour. With colour: 24-bit when
// COLORTERM says "truecolor" or "24bit", otherwise the 256-colour palette.
ColourDepth ChooseColourDepth(const ColourSettings& settings);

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
