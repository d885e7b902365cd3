// SPDX-License-Identifier: MIT
// OSC colour sequences and colour texts of xterm-like terminals.
#include "host/terminal/osc/osc_colours.h"

#include "host/terminal/osc/quirks.h"

namespace {

const std::string kOsc = "\x1b]";
const std::string kSt = "\x1b\\";

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One channel of 1 to 4 hexadecimal digits on 8 bits: its top eight bits, so that a colour
// reads the same whatever number of digits the terminal writes (VTE's c000 and xterm's c0c0 are
// both c0: quirk::kFourDigitChannels); a single digit h is hh.
std::optional<uint8_t> ParseChannel(const std::string& digits) {
    if (digits.empty() || digits.size() > 4) return std::nullopt;
    uint32_t value = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) return std::nullopt;
        value = value * 16 + static_cast<uint32_t>(digit);
    }
    if (digits.size() == 1) return static_cast<uint8_t>(value * 0x11);
    return static_cast<uint8_t>(value >> (4 * (digits.size() - 2)));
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
    const std::string redDigits = text.substr(prefix.size(), first - prefix.size());
    const std::string greenDigits = text.substr(first + 1, second - first - 1);
    const std::string blueDigits = text.substr(second + 1);
    // Terminals write every channel with as many digits; a text that does not is half an answer
    // (rgb:ffff/0000/00 cut short), not a colour.
    if (greenDigits.size() != redDigits.size() || blueDigits.size() != redDigits.size()) {
        return std::nullopt;
    }
    const auto red = ParseChannel(redDigits);
    const auto green = ParseChannel(greenDigits);
    const auto blue = ParseChannel(blueDigits);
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
    return Osc(foreground ? osc::kResetForegroundColour : osc::kResetBackgroundColour) +
           std::string(quirk::kDefaultColourResetEnd);
}

std::string ResetAllColours() {
    // Slot by slot: quirk::kBareSlotResetIgnored.
    std::string text;
    for (uint8_t slot = 0; slot < 16; ++slot) text += ResetSlotColour(slot);
    return text + ResetDefaultColour(true) + ResetDefaultColour(false);
}

std::string AskColour(int oscNumber, uint8_t ansiSlot) {
    const std::string slot = oscNumber == osc::kSlotColour ? std::to_string(ansiSlot) + ";" : "";
    return Osc(oscNumber) + ';' + slot + '?' + kSt;
}
