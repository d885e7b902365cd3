// SPDX-License-Identifier: MIT
// "/T": the table of the 16 text colours, its layout, and the attributes its cells carry.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_state.h"
#include "console/cursor.h"
#include "palette/palette_state.h"
#include "palette/table.h"
#include "runtime/text_stream.h"
#include "platform/emu/machine.h"
#include "support/program_run.h"
#include "support/screen_text.h"

namespace {

// Prints the palette table on the emulated PC and compares the screen with it after the run, the
// text through RowText and TrimmedRow, the colours through CellAt. Three tests go through the
// command line with "/T"; the other two call ShowPaletteTable inside RunWithConsole, so they fill
// the Palette copy themselves before the call. Rows and columns in the checks count from 0, and a
// table printed from the top has colour n on row n.
constexpr uint8_t kLineLength = 77;
constexpr uint8_t kSampleColumn = 60;  // 0-based: the sample takes columns 60..76

TEST(PaletteTable, ShowsEachColoursRegisterAndRgbInFixedColumns) {
    EXPECT_EQ(RunTextpal("/T"), 0);
    const std::vector<std::string> expected = {
        " Color: 0     Palette Value: 0x00    RGB Value: 00,00,00        DEMO TEXT",
        " Color: 1     Palette Value: 0x01    RGB Value: 00,00,2A        DEMO TEXT",
        " Color: 6     Palette Value: 0x14    RGB Value: 2A,15,00        DEMO TEXT",
        " Color: 7     Palette Value: 0x07    RGB Value: 2A,2A,2A        DEMO TEXT",
        " Color: 10    Palette Value: 0x3A    RGB Value: 15,3F,15        DEMO TEXT",
        " Color: 15    Palette Value: 0x3F    RGB Value: 3F,3F,3F        DEMO TEXT",
    };
    // Each entry is both a colour number and its screen row, and expected lists the lines in the
    // same order, so the two lists have to change together.
    const uint8_t rows[] = {0, 1, 6, 7, 10, 15};
    for (size_t i = 0; i < std::size(rows); ++i) EXPECT_EQ(TrimmedRow(rows[i]), expected[i]);
    for (uint8_t colour = 0; colour < 16; ++colour) {
        const std::string row = emu::Pc().RowText(colour);
        EXPECT_EQ(row.substr(1, 7), "Color: ");
        // The number takes two places, left-aligned: "6 " for colour 6, "10" for colour 10, so
        // that what follows keeps its column.
        EXPECT_EQ(row.substr(8, 2), colour < 10 ? std::to_string(colour) + " " : std::to_string(colour));
        EXPECT_EQ(row.substr(14, 17), "Palette Value: 0x");
        EXPECT_EQ(row.substr(37, 11), "RGB Value: ");
        EXPECT_EQ(row.substr(kSampleColumn, 17), "    DEMO TEXT    ");
    }
    EXPECT_EQ(TrimmedRow(16), "");
    EXPECT_EQ(emu::Pc().CursorPosition(0), 16 << 8);
}

// The sample attribute of each colour and the saved attribute everywhere else, for a table
// printed with saved attribute 1Eh from the bottom row, so that every line break scrolls and the
// blank line it brings in shows the attribute current at the break.
TEST(PaletteTable, DrawsOnlyTheSampleInTheColourAndRestoresTheAttribute) {
    emu::Pc().PowerOn();
    uint8_t attrAfter = 0;
    RunWithConsole([&] {
        GetPaletteRegisters(Palette.PaletteRegisters);
        GetDacBlock(0, kExchangedDacEntries, Palette.DacTable);
        Console.CurrentAttr = 0x1E;
        // MoveCursor counts from 1, so row Rows() is the bottom one; CellAt knows the same row as
        // Rows() - 1.
        MoveCursor(1, emu::Pc().Rows());
        WriteLine(StandardOutput());  // brings in a bottom row blank in 1Eh
        ShowPaletteTable();
        attrAfter = Console.CurrentAttr;
    });
    EXPECT_EQ(attrAfter, 0x1E);
    const uint8_t bottom = static_cast<uint8_t>(emu::Pc().Rows() - 1);
    for (uint8_t colour = 0; colour < 16; ++colour) {
        // Colour 0 is printed on the bottom row and then moved up by 16 line breaks. With 25 rows,
        // bottom is 24, colour 0 ends on row 8 and colour 15 on row 23.
        const uint8_t row = static_cast<uint8_t>(bottom - 16 + colour);
        // Colour 0 (0, 0, 0) is too dark for its background and gets background 7.
        const uint8_t sampleAttr = colour == 0 ? 0x70 : static_cast<uint8_t>(0x10 | colour);
        for (uint8_t column = 0; column < emu::Pc().Columns(); ++column) {
            const bool inSample = column >= kSampleColumn && column < kLineLength;
            EXPECT_EQ(emu::Pc().CellAt(column, row).attribute, inSample ? sampleAttr : 0x1E)
                << "colour " << int(colour) << ", column " << int(column);
        }
    }
    // This blank row comes in with the table's last line break, so it shows 1Eh only if the
    // attribute was restored before that break.
    for (uint8_t column = 0; column < emu::Pc().Columns(); ++column) {
        EXPECT_EQ(emu::Pc().CellAt(column, bottom).attribute, 0x1E);
    }
}

// The sum of the three DAC parts decides: 5 + 5 + 5 = 15 is below 16 and gives 77h, while 5 + 5 +
// 6 = 16 keeps background 0 and gives 07h.
struct DarknessCase {
    emu::Rgb colour7;
    uint8_t sampleAttr;
};

class DarkSample : public ::testing::TestWithParam<DarknessCase> {};

TEST_P(DarkSample, GetsBackground7BelowASumOf16) {
    emu::Pc().PowerOn();
    // The entry has to be changed before the program starts, and the run must then use this
    // machine as it stands.
    emu::Pc().SetDac(7, GetParam().colour7);
    EXPECT_EQ(RunTextpalOnCurrentMachine("/T"), 0);
    EXPECT_EQ(emu::Pc().CellAt(kSampleColumn + 4, 7).attribute, GetParam().sampleAttr);
}

INSTANTIATE_TEST_SUITE_P(Sums, DarkSample,
                         ::testing::Values(DarknessCase{{5, 5, 5}, 0x77},
                                           DarknessCase{{5, 5, 6}, 0x07},
                                           DarknessCase{{0, 0, 15}, 0x77},
                                           DarknessCase{{0, 16, 0}, 0x07}),
    [](const testing::TestParamInfo<DarknessCase>& info) {
                             const emu::Rgb& c = info.param.colour7;
                             return "Red" + std::to_string(c.red) + "Green" + std::to_string(c.green) +
                                    "Blue" + std::to_string(c.blue);
                         });

TEST(PaletteTable, ShowsChangesOfEarlierWriteSwitches) {
    EXPECT_EQ(RunTextpal("/W 0 63 63 63 /T"), 0);
    EXPECT_EQ(TrimmedRow(0),
              " Color: 0     Palette Value: 0x00    RGB Value: 3F,3F,3F        DEMO TEXT");
    // 63 + 63 + 63 = 189 is not below 16, so the rewritten colour 0 keeps background 0.
    EXPECT_EQ(emu::Pc().CellAt(kSampleColumn, 0).attribute, 0x00);
}

TEST(PaletteTable, ShowsFFAndBlackForAPaletteNobodyRead) {
    // The copy as an adapter that answers no palette read leaves it.
    emu::Pc().PowerOn();
    RunWithConsole([] {
        for (uint8_t& reg : Palette.PaletteRegisters) reg = 0xFF;
        ShowPaletteTable();
    });
    for (uint8_t colour = 0; colour < 16; ++colour) {
        const std::string row = emu::Pc().RowText(colour);
        EXPECT_EQ(row.substr(14, 19), "Palette Value: 0xFF");
        EXPECT_EQ(row.substr(37, 19), "RGB Value: 00,00,00");
        // Black has the sum 0, so every sample gets background 7: colour 3 shows 73h.
        EXPECT_EQ(emu::Pc().CellAt(kSampleColumn, colour).attribute, 0x70 | colour);
    }
}

}  // namespace
