// SPDX-License-Identifier: MIT
// The nine text operations: stateless, each works on its own copies of its arguments.
#include "text/text_ops.h"

namespace {

// Case changes, trimming, searching, padding and number formatting are built on Piece, Join,
// FirstPos and Append, which do the cutting at a text's capacity. LastPos repeats PosFrom, and
// Centre chains Trim, Spaces and PadRight. Positions count from 1, and 0 means not found.
constexpr uint8_t kBlank = 32;
constexpr uint8_t kTab = 9;

bool IsWhiteSpace(uint8_t ch) { return ch == kBlank || ch == kTab; }

}  // namespace

Text LowerCase(const Text& given) {
    Text text = given;
    // For 255 characters the loop ends at pos 256, which an 8-bit counter could not reach.
    for (uint16_t pos = 1; pos <= text.Length(); ++pos) {
        const uint8_t ch = text.At(static_cast<uint8_t>(pos));
        if (ch >= 'A' && ch <= 'Z') {
            text.Put(static_cast<uint8_t>(pos), static_cast<uint8_t>(ch + 32));
        }
    }
    return text;
}

Text Trim(const Text& text) {
    uint16_t first = 1;
    while (first <= text.Length() && IsWhiteSpace(text.At(static_cast<uint8_t>(first)))) ++first;
    uint16_t last = text.Length();
    while (last >= first && IsWhiteSpace(text.At(static_cast<uint8_t>(last)))) --last;
    // In a text of blanks only, first ends one past last, so the count is 0 and the result is
    // empty.
    return Piece(text, static_cast<int16_t>(first), static_cast<int16_t>(last - first + 1));
}

namespace {

uint8_t HexDigit(uint8_t nibble) {
    // 55 + 10 is 65, 'A': the letters are capitals.
    return static_cast<uint8_t>(nibble < 10 ? 48 + nibble : 55 + nibble);
}

}  // namespace

Text HexByte(uint8_t value) {
    Text hex;
    hex.Append(HexDigit(static_cast<uint8_t>(value >> 4)));
    hex.Append(HexDigit(static_cast<uint8_t>(value & 0x0F)));
    return hex;
}

uint8_t PosFrom(const Text& needle, const Text& text, uint8_t start) {
    if (start == 0 || start > text.Length()) return 0;
    const Text tail = Piece(text, start, static_cast<int16_t>(text.Length() - start + 1));
    const uint8_t hit = FirstPos(needle, tail);
    if (hit == 0) return 0;
    // Maps the hit in tail back to text: "ab" in "abcab" from 2 is found at 3 in "bcab", giving 3
    // + 2 - 1 = 4.
    return static_cast<uint8_t>(hit + start - 1);
}

uint8_t LastPos(const Text& needle, const Text& text) {
    uint8_t last = 0;
    uint8_t hit = 0;
    // Each search resumes one past the last hit, so overlapping occurrences count: "aa" in "aaaa"
    // gives 3.
    do {
        // After a hit at 255 the next start wraps to 0, which PosFrom answers with 0.
        hit = PosFrom(needle, text, static_cast<uint8_t>(hit + 1));
        if (hit != 0) last = hit;
    } while (hit != 0);
    return last;
}

Text Spaces(uint8_t count) {
    Text blanks;
    for (uint16_t i = 0; i < count; ++i) blanks.Append(kBlank);
    return blanks;
}

Text PadRight(const Text& text, uint8_t width) {
    if (text.Length() >= width) return text;
    return Join(text, Spaces(static_cast<uint8_t>(width - text.Length())));
}

Text Centre(const Text& text, uint8_t width) {
    const Text trimmed = Trim(text);
    // Both halves round down: "abc" in width 10 gets 5 - 1 = 4 blanks before it and 3 after.
    const int16_t left = static_cast<int16_t>(width / 2 - trimmed.Length() / 2);
    // A text too long for the width gets no left margin.
    const Text shifted = left > 0 ? Join(Spaces(static_cast<uint8_t>(left)), trimmed) : trimmed;
    return PadRight(shifted, width);
}

BoundedText<20> IntToText(int32_t value) {
    // The magnitude as unsigned 32 bits, so that the most negative value converts exactly.
    uint32_t magnitude =
        value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
    // Ten digits hold the largest magnitude, 2147483648. They are produced last digit first and
    // appended in reverse.
    uint8_t digits[10];
    uint8_t count = 0;
    do {
        digits[count++] = static_cast<uint8_t>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    BoundedText<20> result;
    if (value < 0) result.Append('-');
    while (count > 0) result.Append(digits[--count]);
    return result;
}
