/*
 * Turns a CP437 character code into the UTF-8 text of its screen glyph by looking it up in a table
 * of 256 strings. The table is filled once, on the first lookup: codes 00h-1Fh and 7Fh come from
 * fixed glyphs, the others from the system's iconv. Without a converter, ASCII stands for itself
 * and the upper half becomes the replacement character.
 */
#include "host/cp437.h"

#include <iconv.h>

#include <array>

namespace {

// The screen glyphs of codes 00h-1Fh, which iconv's CP437 takes as control characters.
constexpr const char* kLowGlyphs[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};
constexpr const char* kHouseGlyph = "⌂";          // code 7Fh, DEL as a control character
constexpr const char* kReplacementGlyph = "\uFFFD";  // when the system has no CP437 converter

std::string ConvertWithIconv(iconv_t converter, uint8_t code) {
    char in[1] = {static_cast<char>(code)};
    char out[8];
    char* inPointer = in;
    char* outPointer = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    iconv(converter, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    if (iconv(converter, &inPointer, &inLeft, &outPointer, &outLeft) == static_cast<size_t>(-1)) {
        // A code that the converter rejects gets the same glyph as a missing converter, so a table
        // entry is never left empty by an error.
        return kReplacementGlyph;
    }
    // iconv has moved outPointer past the last byte it wrote, so the two pointers bound the glyph:
    // code B0h, "░", gives three bytes.
    return std::string(out, outPointer);
}

std::array<std::string, 256> BuildGlyphTable() {
    std::array<std::string, 256> table;
    iconv_t converter = iconv_open("UTF-8", "CP437");
    for (int code = 0; code < 256; ++code) {
        if (code < 0x20) {
            table[code] = kLowGlyphs[code];
        } else if (code == 0x7F) {
            table[code] = kHouseGlyph;
        } else if (converter == reinterpret_cast<iconv_t>(-1)) {
            // Codes 20h-7Eh are the same single byte in UTF-8, so they need no converter.
            table[code] = code < 0x80 ? std::string(1, static_cast<char>(code)) : kReplacementGlyph;
        } else {
            table[code] = ConvertWithIconv(converter, static_cast<uint8_t>(code));
        }
    }
    // iconv_open reports failure as -1, which is no descriptor and must not be closed.
    if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
    return table;
}

}  // namespace

const std::string& Cp437Glyph(uint8_t code) {
    static const std::array<std::string, 256> table = BuildGlyphTable();
    return table[code];
}
