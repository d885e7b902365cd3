// SPDX-License-Identifier: MIT
#include "host/picture/colour_depth.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Stands in for terminfo: a few terminal types with what the database gives them, and how often
// it was asked.
int terminfoQuestions = 0;
// Counts the question before looking at the type, so a type it does not know is counted too. An
// empty optional means terminfo has no such type, which is not the same answer as 0, a known type
// without colours. The argument must not be null, as a std::string is built from it: the rows with
// TERM unset pass only if the depth is settled before the lookup is called.
std::optional<int> FakeTerminfoColours(const char* term) {
    ++terminfoQuestions;
    // As a std::string the type is compared by its characters; == on the bare pointers would
    // compare addresses.
    const std::string type = term;
    if (type == "vt100" || type == "xterm-mono") return 0;
    if (type == "two-colours") return 2;
    if (type == "xterm" || type == "linux") return 8;
    if (type == "xterm-256color") return 256;
    return std::nullopt;
}

// Spells out a row for the failure message, since the rows of the tables have no names of their
// own.
std::string Describe(const ColourSettings& s) {
    // An unset variable prints as (unset) and an empty one as '', because some rows differ in
    // nothing else.
    const auto value = [](const char* v) { return v ? std::string("'") + v + "'" : "(unset)"; };
    // Indexed by the numeric value of ColourWhen, so the words must stand in the order of its
    // enumerators. An enumerator added there needs a word here, or the index runs past the end.
    const char* when[] = {"auto", "always", "never"};
    return std::string("--color=") + when[static_cast<int>(s.when)] +
           (s.outputIsTerminal ? " terminal" : " pipe") + " TERM=" + value(s.term) +
           " NO_COLOR=" + value(s.noColor) + " CLICOLOR_FORCE=" + value(s.cliColorForce) +
           " COLORTERM=" + value(s.colorTerm);
}

// The rules are tried in layers: the option first, then NO_COLOR, CLICOLOR_FORCE and the terminal
// type, and COLORTERM last, which only chooses between the two colour depths. For example, a pipe
// with CLICOLOR_FORCE=1 and NO_COLOR=1 gives None, while the same pipe without NO_COLOR gives
// Palette256.
TEST(ChooseColourDepth, TheOptionTheEnvironmentAndTheTerminalTypeDecide) {
    using enum ColourWhen;
    using enum ColourDepth;
    struct Case {
        ColourSettings settings;
        ColourDepth depth;
    };
    // Fills ColourSettings by position, with three neighbouring strings of the same type: a swap
    // of two would still compile and quietly test something else. Every row gets the counting
    // lookup.
    const auto settings = [](ColourWhen when, bool terminal, const char* term, const char* noColor,
                             const char* force, const char* colorTerm) {
        return ColourSettings{when, terminal, term, noColor, force, colorTerm, FakeTerminfoColours};
    };
    // The count from terminfo only says whether there is colour, not how much: "xterm" has 8 in
    // the fake database and still gets Palette256. COLORTERM must match "truecolor" or "24bit"
    // letter for letter; other values leave the palette.
    const Case cases[] = {
        // Auto: a terminal whose type has colours, unless NO_COLOR says otherwise.
        {settings(Auto, true, "xterm", nullptr, nullptr, nullptr), Palette256},
        {settings(Auto, true, "xterm-256color", nullptr, nullptr, "truecolor"), TrueColour},
        {settings(Auto, true, "xterm", nullptr, nullptr, "24bit"), TrueColour},
        {settings(Auto, true, "xterm", nullptr, nullptr, "yes"), Palette256},
        {settings(Auto, true, "xterm", nullptr, nullptr, "TrueColor"), Palette256},
        {settings(Auto, true, "xterm", nullptr, nullptr, ""), Palette256},
        {settings(Auto, false, "xterm-256color", nullptr, nullptr, "truecolor"), None},
        {settings(Auto, true, "xterm", "1", nullptr, "truecolor"), None},
        {settings(Auto, true, "xterm", "0", nullptr, nullptr), None},  // any value counts
        {settings(Auto, true, "xterm", "", nullptr, "truecolor"), TrueColour},  // empty: unset
        // Terminal types without colour: unset, empty, dumb, and those terminfo gives fewer
        // than 8 colours.
        {settings(Auto, true, nullptr, nullptr, nullptr, "24bit"), None},
        {settings(Auto, true, "", nullptr, nullptr, nullptr), None},
        {settings(Auto, true, "dumb", nullptr, nullptr, "truecolor"), None},
        {settings(Auto, true, "vt100", nullptr, nullptr, nullptr), None},
        {settings(Auto, true, "xterm-mono", nullptr, nullptr, "truecolor"), None},
        {settings(Auto, true, "two-colours", nullptr, nullptr, nullptr), None},
        {settings(Auto, true, "linux", nullptr, nullptr, nullptr), Palette256},
        // A type terminfo does not know keeps its colour.
        {settings(Auto, true, "dumb-ish", nullptr, nullptr, nullptr), Palette256},
        // CLICOLOR_FORCE (not "0", not empty): colour into a pipe and for any type, but not
        // over NO_COLOR.
        {settings(Auto, false, "xterm", nullptr, "1", nullptr), Palette256},
        {settings(Auto, false, nullptr, nullptr, "yes", "truecolor"), TrueColour},
        {settings(Auto, true, "vt100", nullptr, "1", nullptr), Palette256},
        {settings(Auto, true, "dumb", nullptr, "1", nullptr), Palette256},
        {settings(Auto, false, "xterm", nullptr, "0", nullptr), None},
        {settings(Auto, false, "xterm", nullptr, "", nullptr), None},
        {settings(Auto, true, "vt100", nullptr, "0", nullptr), None},
        {settings(Auto, false, "xterm", "1", "1", nullptr), None},
        // Always: colour wherever the output goes, whatever the environment says.
        {settings(Always, false, nullptr, nullptr, nullptr, nullptr), Palette256},
        {settings(Always, false, "dumb", "1", "0", "truecolor"), TrueColour},
        {settings(Always, true, "vt100", nullptr, nullptr, nullptr), Palette256},
        // Never: no colour even on a colour terminal or when forced.
        {settings(Never, true, "xterm-256color", nullptr, nullptr, "truecolor"), None},
        {settings(Never, false, "xterm", nullptr, "1", nullptr), None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseColourDepth(c.settings), c.depth) << Describe(c.settings);
    }
}

// Each row with 0 questions is settled by something other than terminfo: a pipe, NO_COLOR, the
// type "dumb", CLICOLOR_FORCE, or the option itself. Only the first row leaves the type to decide.
TEST(ChooseColourDepth, TerminfoIsAskedOnlyAboutATerminalWhoseColourIsStillOpen) {
    struct Case {
        ColourSettings settings;
        int questions;
    };
    const Case cases[] = {
        {{ColourWhen::Auto, true, "xterm", nullptr, nullptr, nullptr, FakeTerminfoColours}, 1},
        {{ColourWhen::Auto, false, "xterm", nullptr, nullptr, nullptr, FakeTerminfoColours}, 0},
        {{ColourWhen::Auto, true, "xterm", "1", nullptr, nullptr, FakeTerminfoColours}, 0},
        {{ColourWhen::Auto, true, "dumb", nullptr, nullptr, nullptr, FakeTerminfoColours}, 0},
        {{ColourWhen::Auto, true, "xterm", nullptr, "1", nullptr, FakeTerminfoColours}, 0},
        {{ColourWhen::Always, true, "xterm", nullptr, nullptr, nullptr, FakeTerminfoColours}, 0},
        {{ColourWhen::Never, true, "xterm", nullptr, nullptr, nullptr, FakeTerminfoColours}, 0},
    };
    for (const Case& c : cases) {
        // The counter is shared by the whole program and the test above raises it as well, so it
        // starts from 0 for each row. Without this the second row would still see the question of
        // the first.
        terminfoQuestions = 0;
        // The depth is of no interest here; the call is made for its effect on the counter.
        ChooseColourDepth(c.settings);
        EXPECT_EQ(terminfoQuestions, c.questions) << Describe(c.settings);
    }
    // Without a terminfo lookup the terminal type is taken as one with colours.
    EXPECT_EQ(ChooseColourDepth({ColourWhen::Auto, true, "vt100", nullptr, nullptr, nullptr,
                                 nullptr}),
              ColourDepth::Palette256);
}

// Entries 16 to 231 are 16 + 36 * red + 6 * green + blue, with levels 0, 95, 135, 175, 215 and
// 255. So 130 is 16 + 36 * 3 + 6 * 1 + 0, which is (175, 95, 0). From 232 on, the greys are 8 + 10
// * (entry - 232): 244 gives 128 and 255 gives 238.
TEST(XtermPalette, CubeAndGreyRampAsXtermSetsThem) {
    const std::pair<uint8_t, Rgb8> cases[] = {
        {16, {0, 0, 0}},     {17, {0, 0, 95}},       {21, {0, 0, 255}},   {22, {0, 95, 0}},
        {52, {95, 0, 0}},    {130, {175, 95, 0}},    {231, {255, 255, 255}},
        {232, {8, 8, 8}},    {244, {128, 128, 128}}, {255, {238, 238, 238}},
    };
    // The cast prints the entry as a number; a uint8_t would be streamed as a character.
    for (const auto& [entry, rgb] : cases) EXPECT_EQ(XtermPaletteColour(entry), rgb) << int(entry);
}

// No row expects an entry below 16, so black is 16 and white 231. Terminals commonly let the user
// change the first sixteen, and their colours cannot be relied on.
TEST(NearestXtermEntry, TheSixteenVgaColoursAndColoursBetweenEntries) {
    // In the last row 235 is (38, 38, 38). Unweighted, its squared distance is 1444 + 16 + 900 =
    // 2360, against 0 + 1156 + 729 = 1885 for entry 17; the row passes only if the 34 steps of
    // green count for more.
    const std::pair<Rgb8, uint8_t> cases[] = {
        {{0, 0, 0}, 16},        {{0, 0, 170}, 19},      {{0, 170, 0}, 34},
        {{0, 170, 170}, 37},    {{170, 0, 0}, 124},     {{170, 0, 170}, 127},
        {{170, 85, 0}, 130},    {{170, 170, 170}, 248}, {{85, 85, 85}, 240},
        {{85, 85, 255}, 63},    {{85, 255, 85}, 83},    {{85, 255, 255}, 87},
        {{255, 85, 85}, 203},   {{255, 85, 255}, 207},  {{255, 255, 85}, 227},
        {{255, 255, 255}, 231},
        {{5, 5, 5}, 232},       // the darkest grey is nearer than black
        {{240, 240, 240}, 255}, // above the last grey
        {{128, 128, 128}, 244}, // a grey of the ramp exactly
        // Green weighs most: a plain distance would take the dark blue 17 (0, 0, 95).
        {{0, 34, 68}, 235},
    };
    for (const auto& [rgb, entry] : cases) {
        EXPECT_EQ(NearestXtermEntry(rgb), entry)
            << int(rgb.red) << "," << int(rgb.green) << "," << int(rgb.blue);
    }
}

// The text is only the parameters, without the ESC [ before them or the m after them. With the
// palette the colour goes through the nearest entry first: brown (170, 85, 0) becomes 130, which
// is really (175, 95, 0).
TEST(SgrColour, SelectsForegroundOrBackgroundInTheDepthAsked) {
    const Rgb8 brown = {170, 85, 0};
    EXPECT_EQ(SgrColour(ColourDepth::TrueColour, brown, false), "38;2;170;85;0");
    EXPECT_EQ(SgrColour(ColourDepth::TrueColour, brown, true), "48;2;170;85;0");
    EXPECT_EQ(SgrColour(ColourDepth::Palette256, brown, false), "38;5;130");
    EXPECT_EQ(SgrColour(ColourDepth::Palette256, brown, true), "48;5;130");
}

}  // namespace
