// SPDX-License-Identifier: MIT
// Numbers typed as text: decimal, or hexadecimal written "$1F", "0x1F" or "1Fh".
#include "text/numbers.h"

namespace {

constexpr int16_t kNotANumber = -1;

// ch is the given lower-case letter or its capital.
bool IsLetter(uint8_t ch, uint8_t lowerCase) { return ch == lowerCase || ch == lowerCase - 32; }

// "0x1F" and "1Fh" become "$1F". Both rewritings apply in turn, so "0x1Fh" becomes "$$1F".
void RewriteHexForms(Text& text) {
    if (text.Length() >= 2 && text.At(1) == '0' && IsLetter(text.At(2), 'x')) {
        text = Piece(text, 2, 255);  // "x1F"
        text.Put(1, '$');
    }
    if (!text.Empty() && IsLetter(text.At(text.Length()), 'h')) {
        text = Join(Text("$"), Piece(text, 1, text.Length() - 1));
    }
}

// The value of a digit in the given base, or -1.
int8_t DigitValue(uint8_t ch, uint8_t base) {
    if (ch >= '0' && ch <= '9') return static_cast<int8_t>(ch - '0');
    if (base == 16 && ch >= 'A' && ch <= 'F') return static_cast<int8_t>(ch - 'A' + 10);
    if (base == 16 && ch >= 'a' && ch <= 'f') return static_cast<int8_t>(ch - 'a' + 10);
    return -1;
}

}  // namespace

int16_t ParseNumber(const Text& given) {
    Text text = given;  // rewritten below; the caller's text stays as it is
    RewriteHexForms(text);
    const uint8_t length = text.Length();
    uint16_t pos = 1;  // runs to length + 1, which is 256 for the longest text
    while (pos <= length && text.At(pos) == ' ') ++pos;
    bool negative = false;
    if (pos <= length && (text.At(pos) == '+' || text.At(pos) == '-')) {
        negative = text.At(pos) == '-';
        ++pos;
    }
    uint8_t base = 10;
    if (pos <= length && text.At(pos) == '$') {
        base = 16;
        ++pos;
    }
    if (pos > length) return kNotANumber;  // no digit at all

    // The magnitude is kept in 32 bits and stops growing once it is past any 16-bit value, so
    // a long run of digits cannot wrap back into range.
    constexpr int32_t kPastRange = 32769;
    int32_t magnitude = 0;
    for (; pos <= length; ++pos) {
        const int8_t digit = DigitValue(text.At(pos), base);
        if (digit < 0) return kNotANumber;
        if (magnitude < kPastRange) magnitude = magnitude * base + digit;
    }
    const int32_t value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767) return kNotANumber;
    return static_cast<int16_t>(value);
}
