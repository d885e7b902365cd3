// SPDX-License-Identifier: MIT
// The nine text operations, as tables of cases.
#include "text/text_ops.h"

#include <gtest/gtest.h>

#include <string>

#include "support/text_convert.h"

namespace {

// Runs the text operations on tables of inputs and expected results, going in through ToText and
// out through ToString, which carry lengths and so keep null and high bytes. Positions count from
// 1, with 0 for not found, and several tables reach 255, the longest a Text can be. The last test
// chains three operations, each result overwriting the text it was made from.
struct TextCase {
    std::string input;
    std::string expected;
};

TEST(TextOpsTest, LowerCaseChangesOnlyAToZ) {
    std::string all;
    for (int ch = 0; ch < 256; ++ch) all += static_cast<char>(ch);
    std::string expected = all;
    // The character code is also the index into the string: 65 ("A") becomes 97 ("a").
    for (int ch = 'A'; ch <= 'Z'; ++ch) expected[ch] = static_cast<char>(ch + 32);

    // All 256 codes do not fit in one Text, so they are checked in two overlapping parts, 0 to 254
    // and 128 to 255.
    EXPECT_EQ(ToString(LowerCase(ToText(all.substr(0, 255)))), expected.substr(0, 255));
    EXPECT_EQ(ToString(LowerCase(ToText(all.substr(128)))), all.substr(128));
    // The characters just outside both letter ranges catch a bound that is off by one.
    EXPECT_EQ(ToString(LowerCase(ToText("@[`{AZaz"))), "@[`{azaz");
    EXPECT_EQ(ToString(LowerCase(ToText(""))), "");
}

TEST(TextOpsTest, TrimDropsBlanksAndTabsAtBothEndsOnly) {
    // Only blank and tab are dropped; carriage return, line feed and null stay, even at the ends.
    // The row with nulls gives its length, as a plain literal would end at the first one.
    const TextCase cases[] = {
        {"", ""},
        {" \t \t", ""},
        {"  word  ", "word"},
        {"\tone\ttwo\t", "one\ttwo"},
        {"a  b", "a  b"},
        {"line \r", "line \r"},
        {"\r\n", "\r\n"},
        {std::string("\0x\0", 3), std::string("\0x\0", 3)},
        {" \xff ", "\xff"},
        {"x", "x"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(ToString(Trim(ToText(c.input))), c.expected) << c.input;
}

TEST(TextOpsTest, HexByteGivesTwoUpperCaseDigits) {
    const struct {
        uint8_t value;
        const char* hex;
    } cases[] = {{0, "00"}, {5, "05"}, {10, "0A"}, {0x3F, "3F"}, {160, "A0"}, {0x9B, "9B"},
                 {255, "FF"}};
    // The cast makes the stream print a number; a uint8_t would come out as a character.
    for (const auto& c : cases) EXPECT_EQ(ToString(HexByte(c.value)), c.hex) << int(c.value);
}

struct SearchCase {
    std::string needle;
    std::string text;
    uint8_t start;  // unused by LastPos
    uint8_t position;
};

TEST(TextOpsTest, PosFromFindsTheFirstOccurrenceAtOrAfterStart) {
    // The position counts from the beginning of the text, not from start: "ab" from 3 is found at
    // 5. An occurrence right at start counts, and a start of 0 finds nothing.
    const SearchCase cases[] = {
        {"ab", "xabyab", 1, 2}, {"ab", "xabyab", 3, 5}, {"ab", "xabyab", 6, 0},
        {"ab", "xabyab", 2, 2}, {"ab", "xabyab", 0, 0}, {"b", "xabyab", 7, 0},
        {"b", "xabyab", 6, 6},  {"yabz", "xabyab", 1, 0}, {"", "xabyab", 1, 0},
        {"a", "", 1, 0},        {"ab", "xabyab", 255, 0},
        {"z", std::string(254, 'a') + "z", 255, 255},
        {"z", std::string(254, 'a') + "z", 200, 255},
    };
    for (const SearchCase& c : cases) {
        EXPECT_EQ(PosFrom(ToText(c.needle), ToText(c.text), c.start), c.position)
            << '"' << c.needle << "\" in \"" << c.text << "\" from " << int(c.start);
    }
}

TEST(TextOpsTest, LastPosFindsTheLastOccurrenceOverlapsIncluded) {
    // Occurrences may overlap, so "aa" in "aaaa" is last found at 3. Without a match the result is
    // 0, also for an empty needle.
    const SearchCase cases[] = {
        {"ab", "xabyab", 0, 5},
        {"aa", "aaaa", 0, 3},
        {"", "aaaa", 0, 0},
        {"q", "aaaa", 0, 0},
        {"\\", "C:\\UTIL\\SAMPLE.EXE", 0, 8},
        {"\\", "SAMPLE.EXE", 0, 0},
        {"\\", "", 0, 0},
        {"a", "a", 0, 1},
        // A hit at 255 ends the search there.
        {"a", std::string(255, 'a'), 0, 255},
        {"z", "z" + std::string(254, 'a'), 0, 1},
    };
    for (const SearchCase& c : cases) {
        EXPECT_EQ(LastPos(ToText(c.needle), ToText(c.text)), c.position)
            << '"' << c.needle << "\" in \"" << c.text << '"';
    }
}

TEST(TextOpsTest, SpacesGivesCountBlanks) {
    for (const uint8_t count : {0, 1, 4, 254, 255}) {
        EXPECT_EQ(ToString(Spaces(count)), std::string(count, ' ')) << int(count);
    }
}

struct LayoutCase {
    std::string text;
    uint8_t width;
    std::string expected;
};

TEST(TextOpsTest, PadRightFillsToTheWidthAndNeverCuts) {
    // Text at or over the width comes back whole. "/R n" has 4 characters and gets 8 blanks to
    // reach 12.
    const LayoutCase cases[] = {
        {"abcde", 3, "abcde"},   {"abcde", 0, "abcde"},    {"abcde", 5, "abcde"},
        {"", 4, "    "},         {"/R n", 12, "/R n        "},
        {"/W n r g b", 12, "/W n r g b  "},
        {"x", 255, "x" + std::string(254, ' ')},
        {std::string(255, 'y'), 255, std::string(255, 'y')},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(ToString(PadRight(ToText(c.text), c.width)), c.expected) << c.text << " to " << int(c.width);
    }
}

TEST(TextOpsTest, CentrePutsTheTrimmedTextInTheMiddle) {
    // The text is trimmed before it is measured. The rows fit a left margin of width / 2 - length
    // / 2, each half rounded down: "abc" in 4 gets 2 - 1 = 1 on the left and none on the right,
    // while "ab" in 5 gets 1 on the left and 2 on the right.
    const LayoutCase cases[] = {
        {"ab", 4, " ab "},        {"abc", 4, " abc"},      {"ab", 5, " ab  "},
        {"abc", 5, " abc "},      {"abc", 6, "  abc "},    {"ab", 7, "  ab   "},
        {"", 4, "    "},          {"  ab\t", 4, " ab "},   {" \t ", 3, "   "},
        {"1F", 4, " 1F "},
        // L = width + 1 with an even width: left margin 0, the text unchanged.
        {"abcde", 4, "abcde"},
        // Longer texts than that get no margin either.
        {"abcdefgh", 2, "abcdefgh"},
        {"a", 0, "a"},
    };
    for (const LayoutCase& c : cases) {
        EXPECT_EQ(ToString(Centre(ToText(c.text), c.width)), c.expected)
            << '"' << c.text << "\" in " << int(c.width);
    }
}

TEST(TextOpsTest, IntToTextWritesDecimalDigitsWithAMinusForNegatives) {
    // The lowest value is written as a subtraction because 2147483648 is too large for an int
    // literal. It also has no positive counterpart in 32 bits, so negating it before taking digits
    // would overflow.
    const struct {
        int32_t value;
        const char* text;
    } cases[] = {
        {0, "0"},     {15, "15"},   {-7, "-7"},       {10, "10"},
        {-10, "-10"}, {100, "100"}, {2147483647, "2147483647"},
        {-2147483647 - 1, "-2147483648"},             {65536, "65536"},
    };
    for (const auto& c : cases) EXPECT_EQ(ToString(IntToText(c.value)), c.text) << c.value;
}

TEST(TextOpsTest, ArgumentsAreCopiesSoAResultMayReplaceItsSource) {
    // The text goes from " Ab " to " ab " to "ab", and then gets 3 - 1 = 2 blanks on each side.
    Text text = ToText(" Ab ");
    text = LowerCase(text);
    text = Trim(text);
    text = Centre(text, 6);
    EXPECT_EQ(ToString(text), "  ab  ");
}

}  // namespace
