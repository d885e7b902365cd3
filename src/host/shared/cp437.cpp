// SPDX-License-Identifier: MIT
// Code page 437 as Unicode text and back, from tables in the program: nothing is loaded or
// built to show plain ASCII.
#include "host/shared/cp437.h"

#include <unordered_map>

namespace {

// The screen glyphs of codes 00h-1Fh, which character-set converters take as control characters.
constexpr const char* kLowGlyphs[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};
constexpr const char* kHouseGlyph = "⌂";          // code 7Fh, DEL as a control character

// The glyphs of codes 80h-FFh: accented letters, box drawing, blocks, Greek and mathematics.
constexpr const char* kUpperGlyphs[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å",
    "É", "æ", "Æ", "ô", "ö", "ò", "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ",
    "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½", "¼", "¡", "«", "»",
    "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐",
    "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧",
    "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀",
    "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩",
    "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", "\u00A0",
};

// Codes 20h-7Eh, each its own ASCII character: the glyphs of plain text, which need no table.
constexpr char kAscii[] =
    " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNO"
    "PQRSTUVWXYZ[\\]^_`abcdefghijklmnopqrstuvwxyz{|}~";
static_assert(sizeof kAscii - 1 == 0x7F - 0x20, "one character for each code from 20h to 7Eh");

}  // namespace

std::string_view Cp437Glyph(uint8_t code) {
    if (code < 0x20) return kLowGlyphs[code];
    if (code < 0x7F) return std::string_view(kAscii + (code - 0x20), 1);
    if (code == 0x7F) return kHouseGlyph;
    return kUpperGlyphs[code - 0x80];
}

namespace {

// The code of each glyph above ASCII, for reading UTF-8 text back into CP437; built the first
// time text holds such a glyph.
std::unordered_map<std::string, uint8_t> BuildCodeTable() {
    std::unordered_map<std::string, uint8_t> codes;
    for (int code = 0x01; code < 0x100; ++code) {
        const std::string_view glyph = Cp437Glyph(static_cast<uint8_t>(code));
        if (glyph.size() > 1) codes.emplace(glyph, code);
    }
    return codes;
}

uint8_t CodeOfGlyph(std::string_view glyph) {
    static const std::unordered_map<std::string, uint8_t> codes = BuildCodeTable();
    const auto found = codes.find(std::string(glyph));
    return found != codes.end() ? found->second : '?';
}

// The bytes of the UTF-8 character that starts at text[start]: the lead byte and the
// continuation bytes that follow it, as many as the lead byte announces.
size_t CharacterLength(std::string_view text, size_t start) {
    const uint8_t lead = static_cast<uint8_t>(text[start]);
    const size_t announced = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    size_t length = 1;
    while (length < announced && start + length < text.size() &&
           (static_cast<uint8_t>(text[start + length]) & 0xC0) == 0x80) {
        ++length;
    }
    return length;
}

}  // namespace

std::string Cp437FromUtf8(std::string_view text) {
    std::string converted;
    for (size_t start = 0; start < text.size();) {
        const uint8_t lead = static_cast<uint8_t>(text[start]);
        if (lead < 0x80) {
            converted += static_cast<char>(lead);
            ++start;
            continue;
        }
        const size_t length = CharacterLength(text, start);
        converted += static_cast<char>(CodeOfGlyph(text.substr(start, length)));
        start += length;
    }
    return converted;
}
