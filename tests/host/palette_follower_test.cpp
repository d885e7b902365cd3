// SPDX-License-Identifier: MIT
// The terminal's colours kept in step with the emulated VGA's text colours.
#include "host/terminal/palette_follower.h"

#include <gtest/gtest.h>

#include <string>

#include "host/terminal/ansi_slot.h"
#include "host/terminal/osc/osc_palette.h"

namespace {

// What follows every run of colour changes on an OSC terminal: a NUL, so xterm draws them.
const std::string kShowChanges(1, '\0');

// A terminal that answered slots 1 (red) and 4 (blue) and the default foreground only.
ColourTexts SomeAnswers() {
    ColourTexts colours;
    colours.slots[1] = "rgb:cdcd/0000/0000";
    colours.slots[4] = "rgb:0000/0000/eeee";
    // The background stays unset: with one default colour untold, a fade must leave both alone.
    // Tests that need both use AnswersWithDefaults.
    colours.foreground = "rgb:c0c0/c0c0/c0c0";
    return colours;
}

// The same terminal, that told its default background too.
ColourTexts AnswersWithDefaults() {
    ColourTexts colours = SomeAnswers();
    colours.background = "rgb:20/40/80";
    return colours;
}

// The terminal's colours kept in step with the machine, for an xterm-like terminal that
// answered as given.
struct FollowedTerminal {
    // Building the follower writes the answered colours into the machine's DAC, so a test reads
    // power-on colours before this and the colours a fade starts from after it.
    FollowedTerminal(const ColourTexts& answers, emu::Machine& machine)
        : palette(answers), follower(palette, palette.ReadStartColours().value(), machine) {}
    std::string Follow(const emu::Machine& machine) { return follower.Follow(machine); }
    std::string PutBack(const emu::Machine& machine) { return follower.PutBack(machine); }

    // The follower is built from palette, and members are initialised in the order they are
    // declared, so palette must stay first.
    OscPalette palette;
    PaletteFollower follower;
};

// Every text colour of the machine darkened by a shift, as a fade step writes them.
void Darken(emu::Machine& machine, const std::array<emu::Rgb, 16>& before, int shift) {
    // Each step is worked out from before, not from the machine's present colours, so the shifts
    // of successive calls do not add up: 42 becomes 21 with shift 1 and 5 with shift 3. Components
    // have six bits, so shift 8 leaves only black.
    for (uint8_t c = 0; c < 16; ++c) {
        const emu::Rgb& colour = before[c];
        machine.SetDac(machine.PaletteRegister(c) & 0x3F,
                       {static_cast<uint8_t>(colour.red >> shift),
                        static_cast<uint8_t>(colour.green >> shift),
                        static_cast<uint8_t>(colour.blue >> shift)});
    }
}

// Goes through the palette register because a text colour's number is not its DAC entry: colour 6
// starts in entry 14h. The mask keeps the entry within 0 to 63.
void SetTextColour(emu::Machine& machine, uint8_t c, emu::Rgb colour) {
    machine.SetDac(machine.PaletteRegister(c) & 0x3F, colour);
}

TEST(PaletteFollower, StartsTheDacFromTheAnsweredSlotsInVgaOrder) {
    emu::Machine machine;
    const std::array<emu::Rgb, 16> vga = TextColoursOf(machine);
    ColourTexts colours;
    colours.slots[3] = "rgb:cdcd/cdcd/0000";  // yellow: VGA colour 6, DAC entry 14h
    colours.slots[4] = "rgb:0000/0000/eeee";  // blue: VGA colour 1
    // Slot 9 is VGA colour 12. A text that cannot be read as a colour counts as no answer, so the
    // loop below expects colour 12 to keep its VGA value.
    colours.slots[9] = "not a colour";
    FollowedTerminal palette(colours, machine);
    // The DAC holds six bits a channel: CDh (205 of 255) becomes 33h (51 of 63), and EEh (238)
    // becomes 3Bh (59).
    EXPECT_EQ(machine.Dac(0x14), (emu::Rgb{0x33, 0x33, 0}));
    EXPECT_EQ(machine.Dac(1), (emu::Rgb{0, 0, 0x3B}));
    const std::array<emu::Rgb, 16> now = TextColoursOf(machine);
    for (uint8_t c = 0; c < 16; ++c) {
        if (c != 6 && c != 1) {
            EXPECT_EQ(now[c], vga[c]) << "unanswered colour " << int(c);
        }
    }
    EXPECT_EQ(machine.PaletteRegister(6), 0x14);
    EXPECT_EQ(palette.Follow(machine), "") << "nothing changed yet";
}

TEST(PaletteFollower, SendsJustTheSlotsWhoseColourChanged) {
    struct Case {
        const char* what;
        void (*change)(emu::Machine&);
        std::string sent;
    };
    // Six bits widen to eight by shifting up two and repeating the top two bits below: 48 becomes
    // 192 + 3 = C3h. ANSI slots swap the red and blue bits of the VGA number, so colour 12 (1100b)
    // is slot 9 (1001b). The register case writes no DAC entry, yet slot 6 is sent: the resulting
    // colour is what counts.
    const Case cases[] = {
        {"colour 1 bright red",
         [](emu::Machine& m) { SetTextColour(m, 1, {63, 0, 0}); }, "\x1b]4;4;rgb:ff/00/00\x1b\\"},
        {"colours 2 and 12",
         [](emu::Machine& m) {
             SetTextColour(m, 2, {0, 1, 2});
             SetTextColour(m, 12, {16, 32, 48});
         },
         "\x1b]4;2;rgb:00/04/08\x1b\\\x1b]4;9;rgb:41/82/c3\x1b\\"},
        {"palette register 3 onto colour 2's entry",
         [](emu::Machine& m) { m.SetPaletteRegister(3, 0x02); }, "\x1b]4;6;rgb:00/aa/00\x1b\\"},
        {"a DAC entry no text colour uses", [](emu::Machine& m) { m.SetDac(200, {1, 1, 1}); }, ""},
        {"the same colour written again",
         [](emu::Machine& m) { SetTextColour(m, 1, m.Dac(1)); }, ""},
    };
    for (const Case& c : cases) {
        emu::Machine machine;
        FollowedTerminal palette(SomeAnswers(), machine);
        c.change(machine);
        // The closing NUL belongs to a run of changes only; with nothing changed the result is
        // entirely empty.
        EXPECT_EQ(palette.Follow(machine), c.sent.empty() ? "" : c.sent + kShowChanges) << c.what;
        EXPECT_EQ(palette.Follow(machine), "") << c.what << ", told twice";
    }
}

TEST(PaletteFollower, AColourBackAtItsStartIsTheTerminalsOwnNeverAGuess) {
    emu::Machine machine;
    FollowedTerminal palette(SomeAnswers(), machine);
    const emu::Rgb blue = machine.Dac(1);   // answered: slot 4
    const emu::Rgb green = machine.Dac(2);  // not answered: slot 2
    SetTextColour(machine, 1, {63, 0, 0});
    SetTextColour(machine, 2, {63, 0, 0});
    // This call makes the follower send the red. Without it the colours would be back at their
    // start before any change was seen, and nothing would be sent below.
    palette.Follow(machine);
    SetTextColour(machine, 1, blue);
    SetTextColour(machine, 2, green);
    // Slot 4 gets the terminal's own text back: worked out from the DAC, blue 59 would come out as
    // EFh, not EEh. For slot 2 only the VGA's green is known, not the terminal's, so OSC 104
    // resets it.
    EXPECT_EQ(palette.Follow(machine),
              "\x1b]4;4;rgb:0000/0000/eeee\x1b\\\x1b]104;2\x1b\\" + kShowChanges);
}

TEST(PaletteFollower, AFadeDarkensTheDefaultColoursWithTheSlotsAndGivesThemBack) {
    emu::Machine machine;
    FollowedTerminal palette(AnswersWithDefaults(), machine);
    SetTextColour(machine, 7, {40, 40, 40});  // a change of its own before the fade
    // Told before the fade, so that the fade starts from 40 and not from the power-on 42.
    palette.Follow(machine);
    const std::array<emu::Rgb, 16> before = TextColoursOf(machine);

    Darken(machine, before, 1);
    std::string sent = palette.Follow(machine);
    EXPECT_NE(sent.find("\x1b]4;7;rgb:51/51/51\x1b\\"), std::string::npos) << sent;
    // The answered default colours darkened as far.
    EXPECT_NE(sent.find("\x1b]10;rgb:60/60/60\x1b\\\x1b]11;rgb:10/20/40\x1b\\"),
              std::string::npos) << sent;

    Darken(machine, before, 3);
    // C0h shifted by three is 18h: the default colours are darkened from the answered text, not
    // from the 60h of the step before.
    sent = palette.Follow(machine);
    EXPECT_NE(sent.find("\x1b]10;rgb:18/18/18\x1b\\"), std::string::npos) << sent;

    Darken(machine, before, 8);
    sent = palette.Follow(machine);
    EXPECT_NE(sent.find("\x1b]10;rgb:00/00/00\x1b\\"), std::string::npos) << sent;

    for (uint8_t c = 0; c < 16; ++c) SetTextColour(machine, c, before[c]);
    sent = palette.Follow(machine);
    // Slot 7 returns to 40 (A2h), which is not its start, so a computed value is sent; slot 4 is
    // at its start and gets the terminal's text.
    EXPECT_NE(sent.find("\x1b]4;7;rgb:a2/a2/a2\x1b\\"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\x1b]4;4;rgb:0000/0000/eeee\x1b\\"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\x1b]10;rgb:c0c0/c0c0/c0c0\x1b\\\x1b]11;rgb:20/40/80\x1b\\"),
              std::string::npos) << sent;
    // Slot 7 still differs from its start here, but PutBack undoes a fade in progress, not a
    // change made apart from one.
    EXPECT_EQ(palette.PutBack(machine), "") << "nothing left to put back";
}

// A default colour the terminal did not tell could not be put back where the terminal ignores
// OSC 110 and 111 (rxvt-unicode, which tells neither): a fade leaves both default colours alone.
TEST(PaletteFollower, AFadeLeavesTheDefaultColoursAloneWhenOneWasNotTold) {
    emu::Machine machine;
    FollowedTerminal palette(SomeAnswers(), machine);
    const std::array<emu::Rgb, 16> before = TextColoursOf(machine);
    std::string sent;
    for (int shift : {1, 3, 8}) {
        Darken(machine, before, shift);
        sent += palette.Follow(machine);
    }
    Darken(machine, before, 2);
    sent += palette.PutBack(machine);
    EXPECT_NE(sent.find("\x1b]4;4;rgb:00/00/1c\x1b\\"), std::string::npos) << "the slots fade";
    for (const char* defaultColour : {"\x1b]10;", "\x1b]11;", "\x1b]110\x07", "\x1b]111\x07"}) {
        EXPECT_EQ(sent.find(defaultColour), std::string::npos) << sent;
    }
}

TEST(PaletteFollower, PutBackInTheMiddleOfAFadeGivesTheColoursBeforeIt) {
    emu::Machine machine;
    FollowedTerminal palette(AnswersWithDefaults(), machine);
    const std::array<emu::Rgb, 16> before = TextColoursOf(machine);
    Darken(machine, before, 2);
    palette.Follow(machine);
    Darken(machine, before, 3);  // a step the observer was not told of before the end

    const std::string sent = palette.PutBack(machine);
    // Colour 0 is left out: black stays black under any shift, so its slot has nothing to restore.
    for (uint8_t c = 1; c < 16; ++c) {
        const uint8_t slot = AnsiSlotOfTextColour(c);
        const std::string expected = slot == 1 ? "\x1b]4;1;rgb:cdcd/0000/0000\x1b\\"
                                     : slot == 4 ? "\x1b]4;4;rgb:0000/0000/eeee\x1b\\"
                                                 : "\x1b]104;" + std::to_string(slot) + "\x1b\\";
        EXPECT_NE(sent.rfind(expected), std::string::npos) << "slot " << int(slot) << ": " << sent;
    }
    const std::string defaults =
        "\x1b]10;rgb:c0c0/c0c0/c0c0\x1b\\\x1b]11;rgb:20/40/80\x1b\\" + kShowChanges;
    EXPECT_EQ(sent.substr(sent.size() - defaults.size()), defaults);
}

TEST(PaletteFollower, AChangeThatIsNoFadeLeavesTheDefaultColoursAlone) {
    emu::Machine machine;
    FollowedTerminal palette(SomeAnswers(), machine);
    SetTextColour(machine, 7, {21, 21, 21});  // colour 7 (42, 42, 42) alone halved
    const std::string sent = palette.Follow(machine);
    EXPECT_EQ(sent.find("\x1b]10;"), std::string::npos) << sent;
    EXPECT_EQ(palette.PutBack(machine), "");
}

TEST(DarkeningShift, FindsTheShiftOfAWholeFadeStepOnly) {
    std::array<emu::Rgb, 16> before{};
    for (uint8_t c = 0; c < 16; ++c) {
        // Green is 42 throughout, and 42 shifted by five is still 1, so shifts 1 to 5 can be told
        // apart. From 6 on even 63 becomes 0 and the exact shift is lost, hence kShiftToBlack.
        before[c] = {static_cast<uint8_t>(c * 4), 42, static_cast<uint8_t>(63 - c)};
    }
    auto shifted = [&](int shift) {
        std::array<emu::Rgb, 16> now{};
        for (uint8_t c = 0; c < 16; ++c) {
            now[c] = {static_cast<uint8_t>(before[c].red >> shift),
                      static_cast<uint8_t>(before[c].green >> shift),
                      static_cast<uint8_t>(before[c].blue >> shift)};
        }
        return now;
    };
    EXPECT_EQ(DarkeningShift(before, before), 0);
    for (int shift = 1; shift <= 5; ++shift) EXPECT_EQ(DarkeningShift(before, shifted(shift)), shift);
    EXPECT_EQ(DarkeningShift(before, shifted(6)), kShiftToBlack) << "all black";
    std::array<emu::Rgb, 16> oneLeftOut = shifted(2);
    oneLeftOut[9] = before[9];
    EXPECT_EQ(DarkeningShift(before, oneLeftOut), 0);
    // The colours are black, but none of them got darker, so this is no fade.
    const std::array<emu::Rgb, 16> black{};
    EXPECT_EQ(DarkeningShift(black, black), 0);
}

}  // namespace
