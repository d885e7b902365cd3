// SPDX-License-Identifier: MIT
// The command-line arguments: the DOS command tail in the program segment prefix, split at
// blanks, tabs and control characters, with no quoting; argument 0 is the program's path.
#include "front/arguments.h"

#include "platform/platform.h"

namespace {

constexpr uint16_t kTailLengthOffset = 0x80;
constexpr uint16_t kTailOffset = 0x81;
constexpr uint8_t kLongestTail = 127;
constexpr uint16_t kEnvironmentSegmentOffset = 0x2C;
constexpr uint8_t kFirstDosWithPath = 3;

// Every code from 0 to 32 separates arguments; everything above, 128..255 included, is part of
// one.
bool IsSeparator(uint8_t ch) { return ch <= ' '; }

uint8_t TailLength() {
    const uint8_t length = PeekByte(ProgramSegment(), kTailLengthOffset);
    return length < kLongestTail ? length : kLongestTail;
}

uint8_t TailChar(uint8_t index) {
    return PeekByte(ProgramSegment(), static_cast<uint16_t>(kTailOffset + index));
}

// Walks the runs of the command tail; stops at run number wanted (1-based) and returns its
// text, or counts all runs when wanted is 0.
struct TailWalk {
    int16_t runs;
    Text wanted;
};

TailWalk WalkTail(int16_t wanted) {
    TailWalk walk = {0, Text()};
    const uint8_t length = TailLength();
    uint8_t i = 0;
    while (i < length) {
        while (i < length && IsSeparator(TailChar(i))) ++i;
        if (i == length) break;
        ++walk.runs;
        const uint8_t start = i;
        while (i < length && !IsSeparator(TailChar(i))) ++i;
        if (walk.runs == wanted) {
            for (uint8_t k = start; k < i; ++k) walk.wanted.Append(TailChar(k));
            break;
        }
    }
    return walk;
}

// The zero-terminated path after the environment block: the block's strings end with an empty
// one, then a 16-bit word, then the path.
Text ProgramPath() {
    Text path;
    if (DosMajorVersion() < kFirstDosWithPath) return path;
    const uint16_t environment = PeekWord(ProgramSegment(), kEnvironmentSegmentOffset);
    uint16_t offset = 0;
    // The offset stays within the segment even if the block were never terminated.
    while (PeekByte(environment, offset) != 0 && offset < 0xFFFF) {
        while (PeekByte(environment, offset) != 0 && offset < 0xFFFF) ++offset;
        ++offset;  // past the string's terminating zero
    }
    offset = static_cast<uint16_t>(offset + 1 + 2);  // past the empty string and the word
    for (uint16_t k = 0; k < 255; ++k) {
        const uint8_t ch = PeekByte(environment, static_cast<uint16_t>(offset + k));
        if (ch == 0) break;
        path.Append(ch);
    }
    return path;
}

}  // namespace

int16_t ArgumentCount() { return WalkTail(0).runs; }

Text ArgumentText(int16_t index) {
    if (index == 0) return ProgramPath();
    if (index < 0) return Text();
    return WalkTail(index).wanted;
}
