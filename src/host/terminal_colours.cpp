/*
 * Converts colours between the PC's 6-bit channels, 8-bit channels and "rgb:" text, and builds the
 * control strings that set or reset a terminal's colours. ParseColourText splits its text at the
 * slashes and scales each part through ParseChannel; ColourText writes two digits a channel, which
 * parse back to the same values. The builders only return their strings, so sending them, and
 * their order, is up to the caller.
 */
#include "host/terminal_colours.h"

namespace {

const std::string kOsc = "\x1b]";
const std::string kSt = "\x1b\\";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One channel of 1 to 4 hexadecimal digits, a fraction of its largest value, on 8 bits.
std::optional<uint8_t> ParseChannel(const std::string& digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    // Adding half of largest rounds to the nearest: "8" gives (2040 + 7) / 15 = 136, and "ffff"
    // gives 255. Four digits still fit 32 bits.
    const uint32_t largest = (1u << (4 * digits.size())) - 1;
    return static_cast<uint8_t>((value * 255 + largest / 2) / largest);
}

std::string Hex2(uint8_t value) {
    const char* digits = "0123456789abcdef";
    return {digits[value >> 4], digits[value & 0x0F]};
}

}  // namespace

// Bits 0 and 2 change places, bits 1 and 3 stay, higher bits are dropped: 1 becomes 4, 9 becomes
// 12.
uint8_t AnsiSlotOfTextColour(uint8_t textColour) {
    return static_cast<uint8_t>((textColour & 0x0A) | ((textColour & 1) << 2) |
                                ((textColour >> 2) & 1));
}

TerminalRgb EightBitColour(emu::Rgb dacColour) {
    // The top two of the six bits fill the low end, so 63 reaches 255 and 32 gives 130;
    // SixBitColour gets the original back.
    auto widen = [](uint8_t v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); };
    return {widen(dacColour.red), widen(dacColour.green), widen(dacColour.blue)};
}

emu::Rgb SixBitColour(TerminalRgb colour) {
    return {static_cast<uint8_t>(colour.red >> 2), static_cast<uint8_t>(colour.green >> 2),
            static_cast<uint8_t>(colour.blue >> 2)};
}

std::optional<TerminalRgb> ParseColourText(const std::string& text) {
    const std::string prefix = "rgb:";
    if (text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const size_t first = text.find('/', prefix.size());
    if (first == std::string::npos) return std::nullopt;
    const size_t second = text.find('/', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const auto red = ParseChannel(text.substr(prefix.size(), first - prefix.size()));
    const auto green = ParseChannel(text.substr(first + 1, second - first - 1));
    // Takes all that is left: a third slash fails as a digit.
    const auto blue = ParseChannel(text.substr(second + 1));
    if (!red || !green || !blue) return std::nullopt;
    return TerminalRgb{*red, *green, *blue};
}

std::string ColourText(TerminalRgb colour) {
    return "rgb:" + Hex2(colour.red) + '/' + Hex2(colour.green) + '/' + Hex2(colour.blue);
}

std::string SetSlotColour(uint8_t ansiSlot, const std::string& colourText) {
    return kOsc + "4;" + std::to_string(ansiSlot) + ';' + colourText + kSt;
}

std::string ResetSlotColour(uint8_t ansiSlot) {
    return kOsc + "104;" + std::to_string(ansiSlot) + kSt;
}

std::string SetDefaultColour(bool foreground, const std::string& colourText) {
    return kOsc + (foreground ? "10;" : "11;") + colourText + kSt;
}

std::string ResetDefaultColour(bool foreground) {
    return kOsc + (foreground ? "110" : "111") + kSt;
}

std::string ResetAllColours() {
    return kOsc + "104" + kSt + ResetDefaultColour(true) + ResetDefaultColour(false);
}
