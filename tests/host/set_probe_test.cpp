// SPDX-License-Identifier: MIT
// Whether the terminal shows the colours it is told: one slot set with a tiny change, read back.
#include "host/terminal/osc/set_probe.h"

#include <gtest/gtest.h>

namespace {

// Builds the answers of a terminal that told the listed slots only; the others stay unset.
ColourTexts Told(std::initializer_list<std::pair<int, const char*>> slots) {
    ColourTexts answers;
    for (const auto& [slot, text] : slots) answers.slots[static_cast<size_t>(slot)] = text;
    return answers;
}

TEST(SetProbe, ChangesTheFirstToldSlotByOneBitAndPutsItBackInTheTerminalsWords) {
    struct Case {
        const char* what;
        ColourTexts answers;
        uint8_t slot;
        Rgb8 colour;
        std::string putBack;
    };
    // The probe flips the lowest bit of blue: 00h becomes 01h, 31h becomes 30h, and the single
    // digit 3, which stands for 33h, becomes 32h. Putting back repeats the told text letter for
    // letter. With nothing told, black is assumed and OSC 104 resets the slot.
    const Case cases[] = {
        {"every slot told", Told({{0, "rgb:0000/0000/0000"}, {1, "rgb:cdcd/0000/0000"}}), 0,
         {0, 0, 1}, "\x1b]4;0;rgb:0000/0000/0000\x1b\\"},
        {"an odd blue loses its low bit", Told({{0, "rgb:10/20/31"}}), 0, {0x10, 0x20, 0x30},
         "\x1b]4;0;rgb:10/20/31\x1b\\"},
        {"the first slot told, not slot 0", Told({{3, "rgb:c0c0/c0c0/0000"}, {9, "rgb:ff/ff/ff"}}),
         3, {0xC0, 0xC0, 1}, "\x1b]4;3;rgb:c0c0/c0c0/0000\x1b\\"},
        {"a text that is no colour is passed over", Told({{2, "#102030"}, {5, "rgb:1/2/3"}}), 5,
         {0x11, 0x22, 0x32}, "\x1b]4;5;rgb:1/2/3\x1b\\"},
        {"none told (tmux): slot 0, reset afterwards", ColourTexts{}, 0, {0, 0, 1},
         "\x1b]104;0\x1b\\"},
    };
    for (const Case& c : cases) {
        const SetProbe probe = ChooseSetProbe(c.answers);
        EXPECT_EQ(probe.ansiSlot, c.slot) << c.what;
        EXPECT_EQ(probe.colour, c.colour) << c.what;
        EXPECT_EQ(probe.putBack, c.putBack) << c.what;
    }
}

TEST(SetProbe, SetsAsksAndClosesTheQuestionWithoutPuttingBackYet) {
    const SetProbe probe = ChooseSetProbe(Told({{4, "rgb:0000/0000/eeee"}}));
    // ESC [ c asks for the device attributes, which terminals commonly answer even when they
    // ignore the colour question, so the wait for an answer has an end. Putting back is kept
    // apart, as it must not come before the colour is read.
    EXPECT_EQ(SetProbeText(probe),
              "\x1b]4;4;rgb:00/00/ef\x1b\\"  // set, changed
              "\x1b]4;4;?\x1b\\\x1b[c");     // read back, closed
}

TEST(SetProbe, TheSetIsShownOnlyWhenTheAnswerIsTheChangedColour) {
    const SetProbe probe = ChooseSetProbe(Told({{4, "rgb:0000/0000/eeee"}}));
    struct Case {
        std::optional<std::string> answer;
        bool shown;
    };
    // The colour set was 00/00/ef. Answers are compared by the top eight bits of each channel, so
    // efef and ef00 both match. The single digit e stands for EEh, the old colour, and a text with
    // only two channels is no colour at all.
    const Case cases[] = {
        {"rgb:00/00/ef", true},
        {"rgb:0000/0000/efef", true},   // 16 bits a channel, the same top bits
        {"rgb:0000/0000/ef00", true},
        {"rgb:0000/0000/eeee", false},  // the set was ignored (konsole, zutty)
        {"rgb:00/00/e", false},
        {std::nullopt, false},          // no answer (GNU screen takes the question)
        {"rgb:00/00", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SetShown(probe, c.answer), c.shown) << c.answer.value_or("no answer");
    }
}

}  // namespace
