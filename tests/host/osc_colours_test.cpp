// SPDX-License-Identifier: MIT
// The VGA's text colours as the terminal's slots, colour texts, and the colour sequences.
#include "host/terminal/osc/osc_colours.h"

#include <gtest/gtest.h>

#include "host/terminal/ansi_slot.h"

namespace {

TEST(AnsiSlotOfTextColour, SwapsBlueWithRedAndCyanWithYellowInBothHalves) {
    // VGA order: black, blue, green, cyan, red, magenta, brown, light grey, then the bright ones.
    const uint8_t ansiSlot[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (uint8_t colour = 0; colour < 16; ++colour) {
        EXPECT_EQ(AnsiSlotOfTextColour(colour), ansiSlot[colour]) << int(colour);
        EXPECT_EQ(AnsiSlotOfTextColour(ansiSlot[colour]), colour) << "back from " << int(colour);
    }
}

TEST(TerminalColourScale, SixBitsWidenToEightAndComeBack) {
    struct Case {
        emu::Rgb dac;
        Rgb8 terminal;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},
        {{63, 63, 63}, {255, 255, 255}},
        {{42, 21, 1}, {170, 85, 4}},
        {{16, 32, 48}, {65, 130, 195}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EightBitColour(c.dac), c.terminal);
        EXPECT_EQ(SixBitColour(c.terminal), c.dac);
    }
    for (uint8_t v = 0; v < 64; ++v) {
        EXPECT_EQ(SixBitColour(EightBitColour({v, v, v})), (emu::Rgb{v, v, v})) << int(v);
    }
}

TEST(ParseColourText, ReadsOneToFourDigitsAChannel) {
    struct Case {
        const char* text;
        std::optional<Rgb8> colour;
    };
    const Case cases[] = {
        {"rgb:ffff/0000/0000", Rgb8{255, 0, 0}},
        {"rgb:e5e5/e5e5/e5e5", Rgb8{0xE5, 0xE5, 0xE5}},
        {"rgb:cd/00/CD", Rgb8{0xCD, 0, 0xCD}},
        {"rgb:f/8/0", Rgb8{255, 0x88, 0}},
        {"rgb:800/fff/000", Rgb8{0x80, 255, 0}},
        // The top eight bits, whatever the number of digits: VTE's c000 is xterm's c0c0.
        {"rgb:0000/0000/c000", Rgb8{0, 0, 0xC0}},
        {"rgb:0000/0000/c0c0", Rgb8{0, 0, 0xC0}},
        {"rgb:00/00/c0", Rgb8{0, 0, 0xC0}},
        {"rgb:7fff/80ff/0100", Rgb8{0x7F, 0x80, 0x01}},
        {"rgb:c/c/c", Rgb8{0xCC, 0xCC, 0xCC}},
        // Channels of different lengths: half an answer (rgb:ffff/0000/00 cut short), no colour.
        {"rgb:ffff/0000/00", std::nullopt},
        {"rgb:ff/00/0", std::nullopt},
        {"rgb:f/ff/ff", std::nullopt},
        {"rgb:0/0/0", Rgb8{0, 0, 0}},
        {"rgb:ff/00", std::nullopt},
        {"rgb:ff/00/00/00", std::nullopt},
        {"rgb:fffff/0/0", std::nullopt},
        {"rgb://0/0", std::nullopt},
        {"rgb:fg/00/00", std::nullopt},
        {"#ff0000", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseColourText(c.text), c.colour) << c.text;
}

TEST(ColourSequences, AreTheTerminalsOscSequencesEndedBySt) {
    EXPECT_EQ(ColourText({255, 0, 0x2A}), "rgb:ff/00/2a");
    EXPECT_EQ(SetSlotColour(4, "rgb:ff/00/00"), "\x1b]4;4;rgb:ff/00/00\x1b\\");
    EXPECT_EQ(ResetSlotColour(12), "\x1b]104;12\x1b\\");
    EXPECT_EQ(SetDefaultColour(true, "rgb:1/2/3"), "\x1b]10;rgb:1/2/3\x1b\\");
    EXPECT_EQ(SetDefaultColour(false, "rgb:1/2/3"), "\x1b]11;rgb:1/2/3\x1b\\");
    // Slot by slot (a bare 104 is ignored by mlterm and st), then the default colours, ended
    // by BEL (rxvt-unicode shows the backslash of ST after them).
    std::string eachSlot;
    for (int slot = 0; slot < 16; ++slot) eachSlot += "\x1b]104;" + std::to_string(slot) + "\x1b\\";
    EXPECT_EQ(ResetAllColours(), eachSlot + "\x1b]110\x07\x1b]111\x07");
}

TEST(ColourSequences, AskForASlotOrADefaultColour) {
    EXPECT_EQ(AskColour(osc::kSlotColour, 13), "\x1b]4;13;?\x1b\\");
    EXPECT_EQ(AskColour(osc::kForegroundColour, 0), "\x1b]10;?\x1b\\");
    EXPECT_EQ(AskColour(osc::kBackgroundColour, 0), "\x1b]11;?\x1b\\");
}

}  // namespace
