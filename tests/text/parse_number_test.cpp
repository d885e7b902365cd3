// SPDX-License-Identifier: MIT
// ParseNumber: decimal and the three hexadecimal forms, and -1 for everything else.
#include <gtest/gtest.h>

#include <string>

#include "text/numbers.h"
#include "support/text_convert.h"
#include "support/case_names.h"

namespace {

// Feeds texts to ParseNumber through one parameterised test body, which five suites of cases
// share, each for one kind of input. NameByField turns the text of a case into its test name, so
// texts within a suite must differ, as GoogleTest refuses duplicate names. An expected -1 is
// ambiguous by design of the result: it stands for a rejected text and also for the number -1,
// which is why "-1" appears among the decimal cases.
struct NumberCase {
    std::string text;
    int16_t value;
};

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, GivesTheValueOrMinusOne) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(ParseNumber(ToText(c.text)), c.value) << "text \"" << c.text << "\"";
}

// Blanks may lead, also before a sign, and the number of digits is not limited, only the value: 22
// characters with twenty leading zeros are still 12.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseNumberTest,
    ::testing::Values(NumberCase{"0", 0}, NumberCase{"-0", 0}, NumberCase{"+0", 0},
                      NumberCase{"000", 0}, NumberCase{"007", 7}, NumberCase{"+15", 15},
                      NumberCase{"-3", -3}, NumberCase{"-1", -1}, NumberCase{"63", 63},
                      NumberCase{" 5", 5}, NumberCase{"   -5", -5},
                      NumberCase{"0000000000000000000012", 12}),
    NameByField<&NumberCase::text>());

// The forms are a leading "$", a leading "0x" and a trailing "h", with letters in either case.
// Only the "$" form takes a sign or leading blanks, as decimal does: "-$F" is -15 and " $10" is
// 16, while "-0x5" and " 0x5" are among the rejected texts below.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ParseNumberTest,
    ::testing::Values(NumberCase{"$1F", 31}, NumberCase{"$1f", 31}, NumberCase{"0x1F", 31},
                      NumberCase{"0X1f", 31}, NumberCase{"1Fh", 31}, NumberCase{"1fH", 31},
                      NumberCase{"0x001F", 31}, NumberCase{"ffh", 255}, NumberCase{"0h", 0},
                      NumberCase{"0x0", 0}, NumberCase{"-$F", -15}, NumberCase{"+$a", 10},
                      NumberCase{" $10", 16}, NumberCase{"0x0F", 15}, NumberCase{"Fh", 15}),
    NameByField<&NumberCase::text>());

// A prefix, suffix or sign without digits is no number, and the forms do not mix: "0x1Fh" has both
// prefix and suffix. The sign belongs before the "$", so "$-F" fails, and blanks are accepted in
// front only, so "5 " fails.
INSTANTIATE_TEST_SUITE_P(
    NotANumber, ParseNumberTest,
    ::testing::Values(NumberCase{"", -1}, NumberCase{"$", -1}, NumberCase{"0x", -1},
                      NumberCase{"h", -1}, NumberCase{"+", -1}, NumberCase{"-", -1},
                      NumberCase{"$-F", -1}, NumberCase{"-0x5", -1}, NumberCase{"+0x5", -1},
                      NumberCase{"-5h", -1}, NumberCase{"0x1Fh", -1}, NumberCase{"0xh", -1},
                      NumberCase{"Gh", -1}, NumberCase{"12a", -1}, NumberCase{"1.5", -1},
                      NumberCase{"5,", -1}, NumberCase{"\"5\"", -1}, NumberCase{"5 ", -1},
                      NumberCase{" 0x5", -1}, NumberCase{" 5h", -1}, NumberCase{"$G", -1},
                      NumberCase{"x", -1}, NumberCase{"/T", -1}, NumberCase{"1 2", -1},
                      NumberCase{"--5", -1}, NumberCase{"$$5", -1}),
    NameByField<&NumberCase::text>());

// Values outside -32768 to 32767 are rejected, not wrapped. The large rows would look valid if the
// sum overflowed: 65537 is 1 in 16 bits, and 4294967297 is 1 in 32 bits. The limit depends on the
// sign, so "-$8000" is accepted but "$8000" is not.
INSTANTIATE_TEST_SUITE_P(
    SixteenBitRange, ParseNumberTest,
    ::testing::Values(NumberCase{"32767", 32767}, NumberCase{"$7FFF", 32767},
                      NumberCase{"-32768", -32768}, NumberCase{"-$8000", -32768},
                      NumberCase{"32768", -1}, NumberCase{"65535", -1}, NumberCase{"65536", -1},
                      NumberCase{"65537", -1}, NumberCase{"-32769", -1}, NumberCase{"$8000", -1},
                      NumberCase{"$FFFF", -1}, NumberCase{"$10001", -1},
                      NumberCase{"4294967297", -1}, NumberCase{"99999999999999999999", -1},
                      NumberCase{"$100000000001", -1}, NumberCase{"-4294967295", -1}),
    NameByField<&NumberCase::text>());

// Texts of the longest lengths: every position up to the 255th is read, and none past it.
INSTANTIATE_TEST_SUITE_P(
    LongestTexts, ParseNumberTest,
    ::testing::Values(NumberCase{std::string(253, '0') + "9", 9},
                      NumberCase{std::string(254, '0') + "9", 9},
                      NumberCase{"$" + std::string(253, '0') + "F", 15},
                      NumberCase{std::string(254, ' ') + "7", 7},
                      NumberCase{"-" + std::string(253, ' ') + "7", -1},
                      NumberCase{std::string(255, ' '), -1},
                      NumberCase{std::string(254, '0') + "x", -1},
                      NumberCase{std::string(254, '1') + "2", -1}),
    NameByField<&NumberCase::text>());

}  // namespace
