// OSC colour sequences and colour texts of xterm-like terminals.
#include "host/terminal/osc_colours.h"

namespace {

// Builds the OSC strings that set, reset and ask for terminal colours, and converts between colour
// text such as rgb:R/G/B and 8-bit channels. Nothing here writes to the terminal: each sequence is
// returned, opened by kOsc and ended by kSt. ParseColourText splits the text at its slashes and
// refuses it whole if ParseChannel refuses one part. What ColourText writes, ParseColourText reads
// back unchanged.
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
    // An empty channel would make largest 0 and divide by it. Four digits at most keep value * 255
    // well inside 32 bits.
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    const uint32_t largest = (1u << (4 * digits.size())) - 1;
    // Adding half of largest rounds to the nearest: "8" gives (8 * 255 + 7) / 15 = 136, and "ffff"
    // gives 255.
    return static_cast<uint8_t>((value * 255 + largest / 2) / largest);
}

std::string Osc(int number) { return kOsc + std::to_string(number); }

std::string Hex2(uint8_t value) {
    const char* digits = "0123456789abcdef";
    return {digits[value >> 4], digits[value & 0x0F]};
}

}  // namespace

std::optional<Rgb8> ParseColourText(const std::string& text) {
    const std::string prefix = "rgb:";
    if (text.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const size_t first = text.find('/', prefix.size());
    if (first == std::string::npos) return std::nullopt;
    const size_t second = text.find('/', first + 1);
    if (second == std::string::npos) return std::nullopt;
    const auto red = ParseChannel(text.substr(prefix.size(), first - prefix.size()));
    const auto green = ParseChannel(text.substr(first + 1, second - first - 1));
    // Blue takes all the remaining text, so a third slash or trailing characters fail in HexDigit.
    const auto blue = ParseChannel(text.substr(second + 1));
    if (!red || !green || !blue) return std::nullopt;
    return Rgb8{*red, *green, *blue};
}

std::string ColourText(Rgb8 colour) {
    return "rgb:" + Hex2(colour.red) + '/' + Hex2(colour.green) + '/' + Hex2(colour.blue);
}

std::string SetSlotColour(uint8_t ansiSlot, const std::string& colourText) {
    return Osc(osc::kSlotColour) + ';' + std::to_string(ansiSlot) + ';' + colourText + kSt;
}

std::string ResetSlotColour(uint8_t ansiSlot) {
    return Osc(osc::kResetSlotColour) + ';' + std::to_string(ansiSlot) + kSt;
}

std::string SetDefaultColour(bool foreground, const std::string& colourText) {
    return Osc(foreground ? osc::kForegroundColour : osc::kBackgroundColour) + ';' + colourText +
           kSt;
}

std::string ResetDefaultColour(bool foreground) {
    return Osc(foreground ? osc::kResetForegroundColour : osc::kResetBackgroundColour) + kSt;
}

std::string ResetAllColours() {
    return Osc(osc::kResetSlotColour) + kSt + ResetDefaultColour(true) + ResetDefaultColour(false);
}

std::string AskColour(int oscNumber, uint8_t ansiSlot) {
    // ansiSlot counts only for a slot question; for a default colour it is ignored.
    const std::string slot = oscNumber == osc::kSlotColour ? std::to_string(ansiSlot) + ";" : "";
    return Osc(oscNumber) + ';' + slot + '?' + kSt;
}
