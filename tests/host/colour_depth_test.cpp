#include "host/picture/colour_depth.h"

#include <gtest/gtest.h>

namespace {

TEST(ChooseColourDepth, PlainTextOffATerminalForDumbTerminalsAndUnderNoColor) {
    struct Case {
        bool terminal;
        const char* term;
        const char* noColor;
        const char* colorTerm;
        ColourDepth depth;
    };
    const Case cases[] = {
        {false, "xterm-256color", nullptr, "truecolor", ColourDepth::None},
        {true, "dumb", nullptr, "truecolor", ColourDepth::None},
        {true, "xterm", "1", "truecolor", ColourDepth::None},
        {true, "xterm", "0", nullptr, ColourDepth::None},  // any value counts
        {true, "xterm", "", "truecolor", ColourDepth::TrueColour},  // empty counts as unset
        {true, "xterm", nullptr, "truecolor", ColourDepth::TrueColour},
        {true, "xterm", nullptr, "24bit", ColourDepth::TrueColour},
        {true, nullptr, nullptr, "24bit", ColourDepth::TrueColour},
        {true, "dumb-ish", nullptr, nullptr, ColourDepth::Palette256},
        {true, "xterm", nullptr, nullptr, ColourDepth::Palette256},
        {true, "xterm", nullptr, "", ColourDepth::Palette256},
        {true, "xterm", nullptr, "yes", ColourDepth::Palette256},
        {true, "xterm", nullptr, "TrueColor", ColourDepth::Palette256},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChooseColourDepth(c.terminal, c.term, c.noColor, c.colorTerm), c.depth)
            << c.terminal << " TERM=" << (c.term ? c.term : "(unset)")
            << " NO_COLOR=" << (c.noColor ? c.noColor : "(unset)")
            << " COLORTERM=" << (c.colorTerm ? c.colorTerm : "(unset)");
    }
}

TEST(XtermPalette, CubeAndGreyRampAsXtermSetsThem) {
    const std::pair<uint8_t, Rgb8> cases[] = {
        {16, {0, 0, 0}},     {17, {0, 0, 95}},       {21, {0, 0, 255}},   {22, {0, 95, 0}},
        {52, {95, 0, 0}},    {130, {175, 95, 0}},    {231, {255, 255, 255}},
        {232, {8, 8, 8}},    {244, {128, 128, 128}}, {255, {238, 238, 238}},
    };
    for (const auto& [entry, rgb] : cases) EXPECT_EQ(XtermPaletteColour(entry), rgb) << int(entry);
}

TEST(NearestXtermEntry, TheSixteenVgaColoursAndColoursBetweenEntries) {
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

TEST(SgrColour, SelectsForegroundOrBackgroundInTheDepthAsked) {
    const Rgb8 brown = {170, 85, 0};
    EXPECT_EQ(SgrColour(ColourDepth::TrueColour, brown, false), "38;2;170;85;0");
    EXPECT_EQ(SgrColour(ColourDepth::TrueColour, brown, true), "48;2;170;85;0");
    EXPECT_EQ(SgrColour(ColourDepth::Palette256, brown, false), "38;5;130");
    EXPECT_EQ(SgrColour(ColourDepth::Palette256, brown, true), "48;5;130");
}

}  // namespace
