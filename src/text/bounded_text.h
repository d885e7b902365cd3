// SPDX-License-Identifier: MIT
// BoundedText: a text of 0..Capacity single-byte characters, a length byte followed by the
// characters, positions counting from 1. Every text of the program is one.
//
// Storing a longer text into a variable keeps its first Capacity characters, never an error.
// Joining keeps the first 255 characters. Comparison is byte by byte and exact.
//
// Only the first Length() bytes of chars_ are ever read. At run time the bytes after them are
// left as they are, since clearing them would be a 255-byte fill at every construction of a
// temporary text; texts that the compiler builds (the constants) have them zeroed.
#pragma once

#include <stdint.h>

// Copies the characters of zeroText, at most capacity of them, to chars; returns the count.
constexpr uint8_t CopyZeroText(uint8_t* chars, uint8_t capacity, const char* zeroText) {
    uint8_t count = 0;
    while (zeroText[count] != '\0' && count < capacity) {
        chars[count] = static_cast<uint8_t>(zeroText[count]);
        ++count;
    }
    return count;
}

// The same copy, out of line (bounded_text.cpp): a literal turned into a text at run time
// costs one call instead of a copy of the loop, or of a whole 256-byte image, at every use.
uint8_t CopyZeroTextAtRunTime(uint8_t* chars, uint8_t capacity, const char* zeroText);

template <uint8_t Capacity = 255>
class BoundedText {
public:
    static_assert(Capacity >= 1, "a text holds at least one character");

    constexpr BoundedText() : length_(0) {}

    // A zero-terminated literal, cut at the capacity. Constant texts are built by the compiler.
    constexpr BoundedText(const char* zeroText) : length_(0) {  // NOLINT: implicit
        if (__builtin_is_constant_evaluated()) {
            // Every byte of a constant is defined: the ones after the characters are zeros.
            for (uint8_t& ch : chars_) ch = 0;
            length_ = CopyZeroText(chars_, Capacity, zeroText);
        } else {
            length_ = CopyZeroTextAtRunTime(chars_, Capacity, zeroText);
        }
    }

    // Storing a text of another capacity keeps its first characters up to this capacity.
    template <uint8_t Other>
    constexpr BoundedText(const BoundedText<Other>& other) : length_(0) {  // NOLINT
        Assign(other.Data(), other.Length());
    }

    // count characters from data, cut at the capacity.
    static constexpr BoundedText FromBytes(const uint8_t* data, uint16_t count) {
        BoundedText text;
        text.Assign(data, count);
        return text;
    }

    constexpr uint8_t Length() const { return length_; }
    constexpr bool Empty() const { return length_ == 0; }
    constexpr const uint8_t* Data() const { return chars_; }

    // The character at 1-based position pos (1..Length()).
    constexpr uint8_t At(uint8_t pos) const { return chars_[pos - 1]; }
    constexpr void Put(uint8_t pos, uint8_t ch) { chars_[pos - 1] = ch; }

    // Appends one character; nothing happens when the text is full.
    constexpr void Append(uint8_t ch) {
        if (length_ < Capacity) chars_[length_++] = ch;
    }

    // Appends the characters of another text, up to the capacity.
    template <uint8_t Other>
    constexpr void Append(const BoundedText<Other>& other) {
        for (uint16_t i = 0; i < other.Length(); ++i) Append(other.Data()[i]);
    }

    template <uint8_t Other>
    constexpr bool operator==(const BoundedText<Other>& other) const {
        if (length_ != other.Length()) return false;
        for (uint8_t i = 0; i < length_; ++i) {
            if (chars_[i] != other.Data()[i]) return false;
        }
        return true;
    }

private:
    constexpr void Assign(const uint8_t* data, uint16_t count) {
        length_ = count < Capacity ? static_cast<uint8_t>(count) : Capacity;
        for (uint8_t i = 0; i < length_; ++i) chars_[i] = data[i];
    }

    uint8_t length_;
    uint8_t chars_[Capacity];
};

using Text = BoundedText<255>;

// a followed by b, cut at 255 characters.
template <uint8_t A, uint8_t B>
constexpr Text Join(const BoundedText<A>& a, const BoundedText<B>& b) {
    Text joined = a;
    joined.Append(b);
    return joined;
}

// count characters from start (1-based). A start below 1 counts as 1, a start past the end
// gives the empty text, and the count is cut to what remains.
template <uint8_t C>
constexpr Text Piece(const BoundedText<C>& text, int16_t start, int16_t count) {
    if (start < 1) start = 1;
    Text piece;
    if (start > text.Length() || count <= 0) return piece;
    const int16_t remaining = static_cast<int16_t>(text.Length() - start + 1);
    if (count > remaining) count = remaining;
    return Text::FromBytes(text.Data() + (start - 1), static_cast<uint16_t>(count));
}

// Removes count characters from position pos. Nothing happens for a count of 0 or a position
// outside 1..255; a position past the end removes nothing and the count is cut to what remains.
template <uint8_t C>
constexpr void RemovePiece(BoundedText<C>& text, uint8_t pos, uint8_t count) {
    if (count == 0 || pos < 1 || pos > text.Length()) return;
    const uint8_t remaining = static_cast<uint8_t>(text.Length() - pos + 1);
    if (count > remaining) count = remaining;
    BoundedText<C> result = Piece(text, 1, pos - 1);
    for (uint16_t i = pos + count; i <= text.Length(); ++i) result.Append(text.Data()[i - 1]);
    text = result;
}

// The position where the first whole occurrence of needle begins in text; 0 for an empty,
// longer or absent needle.
template <uint8_t N, uint8_t C>
constexpr uint8_t FirstPos(const BoundedText<N>& needle, const BoundedText<C>& text) {
    if (needle.Empty() || needle.Length() > text.Length()) return 0;
    const uint16_t lastStart = text.Length() - needle.Length() + 1;
    for (uint16_t start = 1; start <= lastStart; ++start) {
        uint16_t matched = 0;
        while (matched < needle.Length() &&
               text.Data()[start - 1 + matched] == needle.Data()[matched]) {
            ++matched;
        }
        if (matched == needle.Length()) return static_cast<uint8_t>(start);
    }
    return 0;
}
