// Code page 437 as Unicode text and back, built from iconv's CP437 table.
#include "host/shared/cp437.h"

#include <iconv.h>

#include <array>
#include <unordered_map>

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
        return kReplacementGlyph;
    }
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
            table[code] = code < 0x80 ? std::string(1, static_cast<char>(code)) : kReplacementGlyph;
        } else {
            table[code] = ConvertWithIconv(converter, static_cast<uint8_t>(code));
        }
    }
    if (converter != reinterpret_cast<iconv_t>(-1)) iconv_close(converter);
    return table;
}

}  // namespace

const std::string& Cp437Glyph(uint8_t code) {
    static const std::array<std::string, 256> table = BuildGlyphTable();
    return table[code];
}

namespace {

// The code of each glyph above ASCII, for reading UTF-8 text back into CP437.
std::unordered_map<std::string, uint8_t> BuildCodeTable() {
    std::unordered_map<std::string, uint8_t> codes;
    for (int code = 0x01; code < 0x100; ++code) {
        const std::string& glyph = Cp437Glyph(static_cast<uint8_t>(code));
        if (glyph.size() > 1 && glyph != kReplacementGlyph) codes.emplace(glyph, code);
    }
    return codes;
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
    static const std::unordered_map<std::string, uint8_t> codes = BuildCodeTable();
    std::string converted;
    for (size_t start = 0; start < text.size();) {
        const uint8_t lead = static_cast<uint8_t>(text[start]);
        if (lead < 0x80) {
            converted += static_cast<char>(lead);
            ++start;
            continue;
        }
        const size_t length = CharacterLength(text, start);
        const auto found = codes.find(std::string(text.substr(start, length)));
        converted += found != codes.end() ? static_cast<char>(found->second) : '?';
        start += length;
    }
    return converted;
}
