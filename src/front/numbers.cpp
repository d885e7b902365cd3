// Numeric arguments: decimal, or hexadecimal written "$1F", "0x1F" or "1Fh"; and the range
// errors that end the program.
#include "front/numbers.h"

#include "runtime/process.h"
#include "runtime/text_stream.h"
#include "text/text_ops.h"

namespace {

constexpr int16_t kNotANumber = -1;

// "0x1F" and "1Fh" become "$1F". Both rewritings apply in turn, so "0x1Fh" becomes "$$1F".
Text RewriteHexForms(Text text) {
    if (text.Length() >= 2 && LowerCase(Piece(text, 1, 2)) == Text("0x")) {
        text = Join(Text("$"), Piece(text, 3, 255));
    }
    if (!text.Empty() && LowerCase(Piece(text, text.Length(), 1)) == Text("h")) {
        text = Join(Text("$"), Piece(text, 1, text.Length() - 1));
    }
    return text;
}

// The value of a digit in the given base, or -1.
int8_t DigitValue(uint8_t ch, uint8_t base) {
    if (ch >= '0' && ch <= '9') return static_cast<int8_t>(ch - '0');
    if (base == 16 && ch >= 'A' && ch <= 'F') return static_cast<int8_t>(ch - 'A' + 10);
    if (base == 16 && ch >= 'a' && ch <= 'f') return static_cast<int8_t>(ch - 'a' + 10);
    return -1;
}

}  // namespace

int16_t ParseNumber(Text text) {
    const Text rewritten = RewriteHexForms(text);
    const uint8_t length = rewritten.Length();
    uint8_t pos = 1;
    while (pos <= length && rewritten.At(pos) == ' ') ++pos;
    bool negative = false;
    if (pos <= length && (rewritten.At(pos) == '+' || rewritten.At(pos) == '-')) {
        negative = rewritten.At(pos) == '-';
        ++pos;
    }
    uint8_t base = 10;
    if (pos <= length && rewritten.At(pos) == '$') {
        base = 16;
        ++pos;
    }
    if (pos > length) return kNotANumber;  // no digit at all

    // The magnitude is kept in 32 bits and stops growing once it is past any 16-bit value, so
    // a long run of digits cannot wrap back into range.
    constexpr int32_t kPastRange = 32769;
    int32_t magnitude = 0;
    for (; pos <= length; ++pos) {
        const int8_t digit = DigitValue(rewritten.At(pos), base);
        if (digit < 0) return kNotANumber;
        if (magnitude < kPastRange) magnitude = magnitude * base + digit;
    }
    const int32_t value = negative ? -magnitude : magnitude;
    if (value < -32768 || value > 32767) return kNotANumber;
    return static_cast<int16_t>(value);
}

void ReportColorRange(Text text) {
    WriteLine(StandardOutput(), "ERROR: Color value ", '"', text, '"', " not between 0-15");
    Halt(kExitRangeError);
}

void ReportRgbRange(Text text) {
    WriteLine(StandardOutput(), "ERROR: RGB value ", '"', text, '"', " not between 0-63");
    Halt(kExitRangeError);
}
