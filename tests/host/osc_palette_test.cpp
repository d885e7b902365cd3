// SPDX-License-Identifier: MIT
// The terminal palette of xterm-like terminals: the start colours read from the answers, and the
// sequences that set, put back and reset colours.
#include "host/terminal/osc/osc_palette.h"

#include <gtest/gtest.h>

#include "host/terminal/osc/osc_colours.h"

#include <string>

namespace {

// A terminal that answered slot 2 in 16-bit channels, slot 9 with something that is no colour,
// and its default background only.
ColourTexts SomeAnswers() {
    ColourTexts answers;
    answers.slots[2] = "rgb:0000/cdcd/0000";
    answers.slots[9] = "#ff0000";
    answers.background = "rgb:10/20/30";
    return answers;
}

TEST(OscPalette, StartColoursAreTheAnswersThatAreColours) {
    OscPalette palette(SomeAnswers());
    const std::optional<StartColours> start = palette.ReadStartColours();
    ASSERT_TRUE(start.has_value());
    for (size_t slot = 0; slot < start->slots.size(); ++slot) {
        const std::optional<Rgb8> expected =
            slot == 2 ? std::optional<Rgb8>(Rgb8{0, 0xCD, 0}) : std::nullopt;
        EXPECT_EQ(start->slots[slot], expected) << "slot " << slot;
    }
    EXPECT_EQ(start->foreground, std::nullopt);
    EXPECT_EQ(start->background, (Rgb8{0x10, 0x20, 0x30}));
}

TEST(OscPalette, PutsBackInTheTerminalsOwnWordsOrResetsWhatItDidNotTell) {
    OscPalette palette(SomeAnswers());
    ASSERT_TRUE(palette.ReadStartColours().has_value());
    struct Case {
        const char* what;
        std::string sent;
        std::string expected;
    };
    const Case cases[] = {
        {"answered slot", palette.PutBackSlot(2), "\x1b]4;2;rgb:0000/cdcd/0000\x1b\\"},
        {"slot not answered", palette.PutBackSlot(3), "\x1b]104;3\x1b\\"},
        {"slot answered with no colour", palette.PutBackSlot(9), "\x1b]104;9\x1b\\"},
        {"default colours", palette.PutBackDefaultColours(),
         "\x1b]110\x07\x1b]11;rgb:10/20/30\x1b\\"},
        {"set slot", palette.SetSlot(12, {255, 0, 0x2A}), "\x1b]4;12;rgb:ff/00/2a\x1b\\"},
        {"set default colours", palette.SetDefaultColours(Rgb8{1, 2, 3}, Rgb8{4, 5, 6}),
         "\x1b]10;rgb:01/02/03\x1b\\\x1b]11;rgb:04/05/06\x1b\\"},
        {"reset", palette.Reset(), ResetAllColours()},
    };
    for (const Case& c : cases) EXPECT_EQ(c.sent, c.expected) << c.what;
}

TEST(OscPalette, ATerminalThatCannotBeAskedTellsNothing) {
    OscPalette palette(-1);
    EXPECT_EQ(palette.ReadStartColours(), std::nullopt);
    EXPECT_EQ(palette.PutBackSlot(5), "\x1b]104;5\x1b\\");
    EXPECT_EQ(palette.PutBackDefaultColours(), "\x1b]110\x07\x1b]111\x07");
}

}  // namespace
