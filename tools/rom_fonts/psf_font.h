// SPDX-License-Identifier: MIT
// A Linux console font in PSF version 1 (gzip-compressed, as Debian installs them in
// /usr/share/consolefonts): 8 dots wide, one byte a scan line, with the table that says which
// Unicode characters each glyph shows.
#pragma once

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

struct PsfFont {
    std::string name;                       // the file's name, without directory and suffix
    unsigned height = 0;                    // scan lines a glyph
    std::vector<uint8_t> glyphs;            // glyph count * height bytes, top line first
    std::map<char32_t, unsigned> glyphFor;  // Unicode character -> glyph index

    // The scan lines of a glyph.
    std::vector<uint8_t> Lines(unsigned glyph) const;
};

// Reads a .psf.gz file; throws std::runtime_error when it cannot be read, is not PSF version 1
// or carries no Unicode table.
PsfFont ReadPsfFont(const std::string& path);
