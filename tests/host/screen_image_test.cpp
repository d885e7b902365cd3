// SPDX-License-Identifier: MIT
#include "host/picture/screen_image.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "platform/emu/machine.h"
#include "platform/platform.h"

namespace {

constexpr Rgb8 kBlack{0, 0, 0};
// The power-on colours in eight bits a channel: DAC levels 21, 42 and 63 become 85, 170 and 255.
constexpr Rgb8 kBlue{0, 0, 170};
constexpr Rgb8 kLightBlue{85, 85, 255};
constexpr Rgb8 kLightRed{255, 85, 85};
constexpr Rgb8 kYellow{255, 255, 85};

class ScreenImageTest : public ::testing::Test {
protected:
    // The tests share the one emulated PC, so each starts from power-on and not from the mode,
    // font or cells the last one left.
    void SetUp() override { pc.PowerOn(); }

    // Calls the emulated video BIOS with the given registers and returns them as the call left
    // them. The address fills the register pair from which function 1100h takes its font.
    static Registers Video(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0,
                           FarAddress at = {0, 0}) {
        Registers regs{ax, bx, cx, dx, at.offset, at.segment, 0};
        CallVideoBios(regs);
        return regs;
    }

    // DrawTextScreen gives no image in a graphics mode. That is recorded as a failure and an empty
    // image returned, so the caller's own checks still run.
    ScreenImage Draw() const {
        const std::optional<ScreenImage> image = DrawTextScreen(pc);
        if (!image) ADD_FAILURE() << "no image in mode " << int(pc.VideoMode());
        return image.value_or(ScreenImage{});
    }

    // Every pixel of a cell of 9x16 dots at column, row.
    static void ExpectCell(const ScreenImage& image, unsigned column, unsigned row,
                           const std::function<Rgb8(unsigned x, unsigned line)>& expected) {
        // ASSERT_EQ leaves this function at the first wrong dot, so a bad cell gives one message
        // and not up to 144; the calling test goes on.
        for (unsigned line = 0; line < 16; ++line) {
            for (unsigned x = 0; x < 9; ++x) {
                const Rgb8 pixel = image.PixelAt(column * 9 + x, row * 16 + line);
                const Rgb8 want = expected(x, line);
                ASSERT_EQ(pixel, want) << "dot " << x << " of line " << line << ": " << int(pixel.red)
                                       << "," << int(pixel.green) << "," << int(pixel.blue);
            }
        }
    }

    emu::Machine& pc = emu::Pc();
};

TEST_F(ScreenImageTest, OneDotAPixelNineDotsACellAndTheCharacterHeightInEveryTextSize) {
    struct Case {
        const char* name;
        std::function<void(emu::Machine&)> setUp;
        unsigned width, height;
    };
    // The height is the number of whole rows times the character height: 50 x 8 = 400, but 400
    // lines hold only 28 rows of 14, which makes 392. With 40 columns each dot is drawn twice: 40
    // x 9 x 2 = 720.
    const Case cases[] = {
        {"80x25", [](emu::Machine&) {}, 720, 400},
        {"80x50, 8x8 font", [](emu::Machine& pc) { pc.LoadRomFontForTest(8); }, 720, 400},
        {"80x28, 8x14 font", [](emu::Machine& pc) { pc.LoadRomFontForTest(14); }, 720, 392},
        {"40x25, dots doubled", [](emu::Machine& pc) { pc.SetModeForTest(0x01); }, 720, 400},
        {"mode 7", [](emu::Machine& pc) { pc.SetModeForTest(0x07); }, 720, 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the font or mode of the case before.
        pc.PowerOn();
        c.setUp(pc);
        const ScreenImage image = Draw();
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        EXPECT_EQ(image.pixels.size(), size_t{c.width} * c.height);
    }
    pc.SetModeForTest(0x13);
    EXPECT_FALSE(DrawTextScreen(pc).has_value());
}

TEST_F(ScreenImageTest, ABlankScreenIsBlackAndTheCursorIsNotDrawn) {
    ASSERT_EQ(pc.CursorShape(), 0x0607);
    const ScreenImage image = Draw();
    for (const Rgb8& pixel : image.pixels) ASSERT_EQ(pixel, kBlack);
}

TEST_F(ScreenImageTest, GlyphDotsInTheForegroundTheRestAndTheNinthColumnInTheBackground) {
    pc.SetCellAt(3, 2, {'A', 0x1E});
    const ScreenImage image = Draw();
    ExpectCell(image, 3, 2, [&](unsigned x, unsigned line) {
        // Bit 7 of a font byte is the leftmost dot. The ninth column has no bit of its own and
        // takes the background for a letter such as A.
        const bool dot = x < 8 && (pc.FontByte(0, 'A', static_cast<uint8_t>(line)) & (0x80 >> x));
        return dot ? kYellow : kBlue;
    });
}

TEST_F(ScreenImageTest, TheNinthColumnRepeatsTheEighthForC0hToDFhOnlyAndALoadedFontShows) {
    // A user font in which BFh-E0h are all full blocks, loaded into block 0.
    std::array<uint8_t, 34 * 16> fullBlocks;
    fullBlocks.fill(0xFF);
    // BH = 10h gives 16 bytes a character and BL = 0 the block; CX is 544 / 16 = 34 characters,
    // and DX the first of them, BFh.
    Video(0x1100, 0x1000, static_cast<uint16_t>(fullBlocks.size() / 16), 0x00BF,
          AddressOf(fullBlocks.data()));
    struct Case {
        uint8_t character;
        bool ninthLit;
    };
    // BFh and E0h lie just outside the range that repeats the eighth dot. As all the glyphs are
    // solid, only the ninth column can differ.
    const Case cases[] = {{0xBF, false}, {0xC0, true}, {0xC4, true}, {0xDF, true}, {0xE0, false}};
    for (const Case& c : cases) pc.SetCellAt(c.character - 0xB0, 0, {c.character, 0x1E});
    const ScreenImage image = Draw();
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.character));
        ExpectCell(image, c.character - 0xB0, 0, [&](unsigned x, unsigned) {
            return x < 8 || c.ninthLit ? kYellow : kBlue;
        });
    }
}

TEST_F(ScreenImageTest, AttributeBit7ShowsTheVisiblePhaseOfABlinkOrABrightBackground) {
    struct Case {
        uint8_t blinkSetting;  // BL of function 1003h
        Rgb8 background;
    };
    for (const Case& c : {Case{1, kBlue}, Case{0, kLightBlue}}) {
        SCOPED_TRACE(int(c.blinkSetting));
        pc.PowerOn();
        Video(0x1003, c.blinkSetting);
        // A full block (a line-drawing character: all nine dots lit) and a blank.
        pc.SetCellAt(0, 0, {0xDB, 0x9C});
        // Attribute 9Ch is foreground 12 and background 1 with bit 7 set. With blinking on, the
        // background stays colour 1; with it off, bit 7 counts towards the background and makes it
        // colour 9.
        pc.SetCellAt(1, 0, {0x20, 0x9C});
        const ScreenImage image = Draw();
        ExpectCell(image, 0, 0, [](unsigned, unsigned) { return kLightRed; });
        ExpectCell(image, 1, 0, [&](unsigned, unsigned) { return c.background; });
    }
}

TEST_F(ScreenImageTest, ColoursGoThroughThePaletteRegisterAndTheDacScaledToEightBits) {
    // Colour 1 is moved to entry 3Fh, so a drawing that skipped the register would show entry 1's
    // blue. The components 1, 32 and 63 widen to 4, 130 and 255.
    pc.SetPaletteRegister(1, 0x3F);
    pc.SetDac(0x3F, {1, 32, 63});
    pc.SetCellAt(0, 0, {0xDB, 0x01});
    const ScreenImage image = Draw();
    ExpectCell(image, 0, 0, [](unsigned, unsigned) { return Rgb8{4, 130, 255}; });
}

}  // namespace
