// SPDX-License-Identifier: MIT
// Makes the emulated video BIOS's ROM fonts at build time: for each of the 8-, 14- and 16-line
// fonts, the glyphs of all 256 code page 437 characters, taken from Debian's console fonts by
// way of each character's Unicode form, written out as a C++ source file of byte arrays.
//
//   make_rom_fonts OUTPUT.cpp FONT_DIRECTORY FAMILY...
//
// reads FONT_DIRECTORY/FAMILY8.psf.gz, FAMILY14.psf.gz and FAMILY16.psf.gz of each family, the
// first family preferred.
#include <stdint.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "glyph_source.h"
#include "host/shared/cp437.h"
#include "psf_font.h"

namespace {

constexpr unsigned kHeights[] = {8, 14, 16};

// The one Unicode character of a short UTF-8 text.
char32_t DecodeUtf8(std::string_view text) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text.at(i)); };
    const uint8_t lead = byte(0);
    if (lead < 0x80) return lead;
    if ((lead & 0xE0) == 0xC0) return ((lead & 0x1Fu) << 6) | (byte(1) & 0x3Fu);
    if ((lead & 0xF0) == 0xE0) {
        return ((lead & 0x0Fu) << 12) | ((byte(1) & 0x3Fu) << 6) | (byte(2) & 0x3Fu);
    }
    throw std::runtime_error("unexpected UTF-8 text: " + std::string(text));
}

// Code 00h shows as a blank on the PC; its code page glyph is the blank.
char32_t UnicodeOf(unsigned code) { return DecodeUtf8(Cp437Glyph(static_cast<uint8_t>(code))); }

std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return text;
}

void WriteFont(std::ostream& out, const std::vector<FontFamily>& families, unsigned height) {
    std::set<char32_t> codePage;
    for (unsigned code = 0; code < 256; ++code) codePage.insert(UnicodeOf(code));
    out << "\nconst uint8_t kRomFont8x" << height << "[256 * " << height << "] = {\n";
    for (unsigned code = 0; code < 256; ++code) {
        const char32_t character = UnicodeOf(code);
        const FoundGlyph glyph = FindGlyph(families, height, character, codePage);
        out << "    ";
        for (uint8_t line : glyph.lines) out << "0x" << Hex(line, 2) << ",";
        out << "  // " << Hex(code, 2) << "h U+" << Hex(static_cast<unsigned>(character), 4);
        if (!glyph.note.empty()) out << ", " << glyph.note;
        out << "\n";
    }
    out << "};\n";
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: make_rom_fonts OUTPUT.cpp FONT_DIRECTORY FAMILY...\n";
        return 2;
    }
    try {
        std::vector<FontFamily> families;
        std::string sources;
        for (int i = 3; i < argc; ++i) {
            FontFamily family;
            for (unsigned height : kHeights) {
                const std::string path =
                    std::string(argv[2]) + "/" + argv[i] + std::to_string(height) + ".psf.gz";
                family.push_back(ReadPsfFont(path));
                if (family.back().height != height) throw std::runtime_error(path + ": wrong height");
                sources += "\n//   " + path;
            }
            families.push_back(std::move(family));
        }
        std::ostringstream out;
        out << "// The video BIOS ROM's code page 437 fonts, made by make_rom_fonts from" << sources
            << "\n// Do not edit: the build makes this file again.\n"
            << "#include \"platform/emu/rom_fonts.h\"\n\nnamespace emu {\n";
        for (unsigned height : kHeights) WriteFont(out, families, height);
        out << "\n}  // namespace emu\n";
        std::ofstream file(argv[1], std::ios::binary);
        file << out.str();
        if (!file.flush()) throw std::runtime_error(std::string(argv[1]) + ": cannot write");
    } catch (const std::exception& error) {
        std::cerr << "make_rom_fonts: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
