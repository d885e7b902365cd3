// SPDX-License-Identifier: MIT
// BoundedText: storing, joining, pieces, removal and the first-position search.
#include <gtest/gtest.h>

#include <string>

#include "support/text_convert.h"

namespace {

// Checks BoundedText and its free functions by way of std::string: ToText makes a Text of at most
// 255 characters, the operation runs on it, and ToString brings the result back for comparison.
// Positions count from 1, so the tables try 0, 1, the last character, the place just after it and
// 255. The tests that loop over a table stream the inputs into the failure message, since
// otherwise nothing would tell which row failed.
TEST(BoundedTextTest, StoringKeepsTheFirstCharactersUpToTheCapacity) {
    const std::string long300(300, 'x');
    // The size travels as 16 bits and is cut to the capacity; narrowed to 8 bits first, 300 would
    // become 44.
    EXPECT_EQ(ToText(long300).Length(), 255);

    const BoundedText<5> fromLiteral("abcdefgh");
    EXPECT_EQ(ToString(fromLiteral), "abcde");

    const BoundedText<3> fromText = ToText("wxyz");
    EXPECT_EQ(ToString(fromText), "wxy");

    const BoundedText<20> fits = ToText("short");
    EXPECT_EQ(ToString(fits), "short");

    BoundedText<2> full("ab");
    full.Append('c');
    EXPECT_EQ(ToString(full), "ab");
}

TEST(BoundedTextTest, ComparisonIsExactAndCaseSensitive) {
    // The capacities differ, 255 and 3, yet the texts are equal: only the contents count.
    EXPECT_TRUE(ToText("abc") == BoundedText<3>("abc"));
    EXPECT_FALSE(ToText("abc") == ToText("ABC"));
    EXPECT_FALSE(ToText("abc") == ToText("abcd"));
    // The null is a character like others, so the lengths are 2 and 1. A comparison that stopped
    // at the null would call them equal.
    EXPECT_FALSE(ToText(std::string("a\0", 2)) == ToText("a"));
}

struct JoinCase {
    size_t leftLength;
    size_t rightLength;
    size_t joinedLength;
};

TEST(BoundedTextTest, JoiningKeepsTheFirst255Characters) {
    const JoinCase cases[] = {
        {0, 0, 0}, {3, 4, 7}, {200, 55, 255}, {200, 100, 255}, {0, 255, 255}, {255, 255, 255},
        {255, 0, 255},
    };
    for (const JoinCase& c : cases) {
        const std::string left(c.leftLength, 'L');
        const std::string right(c.rightLength, 'R');
        // The left text is kept first and the right one gets what room remains: 200 and 100 give
        // 200 times L and 55 times R.
        const std::string expected = (left + right).substr(0, c.joinedLength);
        EXPECT_EQ(ToString(Join(ToText(left), ToText(right))), expected)
            << c.leftLength << " + " << c.rightLength;
    }
    // Texts of smaller capacities join the same way.
    EXPECT_EQ(ToString(Join(BoundedText<3>("ab"), BoundedText<20>("cd"))), "abcd");
}

// Start and count are signed and 16 bits wide, so that rows can go below 1 and beyond 255.
struct PieceCase {
    const char* text;
    int16_t start;
    int16_t count;
    const char* piece;
};

TEST(BoundedTextTest, PieceCountsALowStartAsOneAndCutsTheCount) {
    // A start below 1 is raised to 1 without shortening the count: -5 with count 2 still gives
    // "ab". A start past the end gives an empty piece, and so does a count of 0 or less.
    const PieceCase cases[] = {
        {"abcdef", 2, 3, "bcd"},  {"abcdef", 1, 6, "abcdef"}, {"abcdef", 0, 2, "ab"},
        {"abcdef", -5, 2, "ab"},  {"abcdef", 6, 1, "f"},      {"abcdef", 7, 1, ""},
        {"abcdef", 300, 1, ""},   {"abcdef", 4, 100, "def"},  {"abcdef", 2, 0, ""},
        {"abcdef", 2, -1, ""},    {"", 1, 1, ""},
    };
    for (const PieceCase& c : cases) {
        EXPECT_EQ(ToString(Piece(ToText(c.text), c.start, c.count)), c.piece)
            << c.text << " from " << c.start << " count " << c.count;
    }
    const std::string full(255, 'z');
    // The requested piece would end at position 264, which does not fit in 8 bits; only the one
    // character that exists may come back.
    EXPECT_EQ(ToString(Piece(ToText(full), 255, 10)), "z");
}

struct RemoveCase {
    const char* text;
    uint8_t pos;
    uint8_t count;
    const char* result;
};

TEST(BoundedTextTest, RemovePieceIgnoresACountOfZeroAndPositionsOutsideTheText) {
    // Unlike in Piece, position 0 is not raised to 1 but leaves the text as it is. A count that
    // reaches past the end removes the rest: 200 from position 4 leaves "abc".
    const RemoveCase cases[] = {
        {"abcdef", 2, 3, "aef"}, {"abcdef", 1, 1, "bcdef"}, {"abcdef", 6, 1, "abcde"},
        {"abcdef", 4, 200, "abc"}, {"abcdef", 1, 255, ""}, {"abcdef", 3, 0, "abcdef"},
        {"abcdef", 0, 2, "abcdef"}, {"abcdef", 7, 1, "abcdef"}, {"abcdef", 255, 1, "abcdef"},
        {"", 1, 1, ""},
    };
    for (const RemoveCase& c : cases) {
        Text text = ToText(c.text);
        RemovePiece(text, c.pos, c.count);
        EXPECT_EQ(ToString(text), c.result) << c.text << " at " << int(c.pos) << " count " << int(c.count);
    }
    Text full = ToText(std::string(254, 'a') + "b");
    RemovePiece(full, 255, 1);
    EXPECT_EQ(ToString(full), std::string(254, 'a'));

    BoundedText<8> small("12345678");
    RemovePiece(small, 3, 2);
    EXPECT_EQ(ToString(small), "125678");
}

// The texts are std::string, not const char*, because one row searches for a null character.
struct FirstPosCase {
    std::string needle;
    std::string text;
    uint8_t position;
};

TEST(BoundedTextTest, FirstPosFindsTheFirstWholeOccurrence) {
    // An empty needle gives 0, the same as no match. "ab" in "aab" is found at 2 only if the
    // search, after failing at the second "a", tries again from that very character.
    const FirstPosCase cases[] = {
        {"ab", "xabyab", 2},  {"x", "xabyab", 1},     {"b", "xabyab", 3},  {"yab", "xabyab", 4},
        {"", "xabyab", 0},    {"", "", 0},            {"abc", "ab", 0},    {"ab", "ab", 1},
        {"ba", "xabyab", 0},  {"AB", "xabyab", 0},    {"bb", "xabyb", 0},  {"aa", "aaaa", 1},
        {"b", "aab", 3},      {"ab", "aab", 2},
        {std::string("\0", 1), std::string("a\0b", 3), 2},
        {"\xff", "a\xff", 2},
        {"z", std::string(254, 'a') + "z", 255},
    };
    for (const FirstPosCase& c : cases) {
        EXPECT_EQ(FirstPos(ToText(c.needle), ToText(c.text)), c.position)
            << '"' << c.needle << "\" in \"" << c.text << '"';
    }
}

}  // namespace
