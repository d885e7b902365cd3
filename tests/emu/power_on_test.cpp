// SPDX-License-Identifier: MIT
// The machine as it is after power-on: mode 3 as DOS leaves it after CLS.
#include "emu_fixture.h"

namespace {

using PowerOn = PoweredOnPc;

// Checks the raw bytes of the BIOS data area first and then the machine's accessors, which must
// tell the same story: 0084h holds the last row, 24, and Rows() gives 25.
TEST_F(PowerOn, BiosDataAreaDescribesMode3With16LineFont) {
    struct Field {
        uint16_t offset;
        uint16_t value;
        bool word;
    };
    const Field fields[] = {
        {0x49, 0x03, false},   {0x4A, 80, true},     {0x4C, 0x1000, true}, {0x4E, 0, true},
        {0x50, 0x0000, true},  {0x60, 0x0607, true}, {0x62, 0, false},     {0x65, 0x29, false},
        {0x6C, 0, true},       {0x6E, 0, true},      {0x84, 24, false},    {0x85, 16, true},
        {0x87, 0x60, false},   {0x88, 0x09, false},  {0x89, 0x51, false},  {0x8A, 0x0B, false},
    };
    for (const Field& field : fields) {
        SCOPED_TRACE(testing::Message() << "0040:" << std::hex << field.offset);
        // The width matters: read as a word, 0049h would take in the column count beside it and
        // give 5003h instead of 03h.
        EXPECT_EQ(field.word ? pc.WordAt(0x40, field.offset) : pc.ByteAt(0x40, field.offset),
                  field.value);
    }
    EXPECT_EQ(pc.VideoMode(), 3);
    EXPECT_EQ(pc.Columns(), 80);
    EXPECT_EQ(pc.Rows(), 25);
    EXPECT_EQ(pc.CharacterHeight(), 16);
    EXPECT_EQ(pc.CursorShape(), 0x0607);
    EXPECT_TRUE(pc.BlinkEnabled());
    EXPECT_EQ(pc.Ticks(), 0u);
}

TEST_F(PowerOn, PaletteRegistersAndDacHoldTheStandardColours) {
    // Sixteen colours and then the overscan register. Colour 6 goes to DAC entry 14h and colours 8
    // to 15 to entries 38h to 3Fh, which is why the DAC checks below pick entries from there.
    const uint8_t expected[17] = {0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x14, 0x07, 0x38,
                                  0x39, 0x3A, 0x3B, 0x3C, 0x3D, 0x3E, 0x3F, 0x00};
    for (uint8_t i = 0; i < 17; ++i) EXPECT_EQ(pc.PaletteRegister(i), expected[i]) << int(i);

    // In an entry's number, bits 0 to 2 add 42 to blue, green and red, and bits 3 to 5 add 21. So
    // 14h is red 42 with green 21, a brown, and 3Ah is 21 in all three with 42 more in green,
    // which gives 21, 63, 21.
    EXPECT_EQ(pc.Dac(0x00), (emu::Rgb{0, 0, 0}));
    EXPECT_EQ(pc.Dac(0x01), (emu::Rgb{0, 0, 42}));
    EXPECT_EQ(pc.Dac(0x07), (emu::Rgb{42, 42, 42}));
    EXPECT_EQ(pc.Dac(0x14), (emu::Rgb{42, 21, 0}));
    EXPECT_EQ(pc.Dac(0x38), (emu::Rgb{21, 21, 21}));
    EXPECT_EQ(pc.Dac(0x3A), (emu::Rgb{21, 63, 21}));
    EXPECT_EQ(pc.Dac(0x3F), (emu::Rgb{63, 63, 63}));
    for (int entry = 64; entry < 256; ++entry) {
        EXPECT_EQ(pc.Dac(static_cast<uint8_t>(entry)), (emu::Rgb{0, 0, 0})) << entry;
    }
}

TEST_F(PowerOn, ScreenIsBlankInAttribute7AndNothingIsLogged) {
    for (uint8_t row = 0; row < 25; ++row) {
        for (uint8_t column = 0; column < 80; ++column) {
            // ASSERT stops at the first wrong cell instead of printing up to 2000 failures.
            ASSERT_EQ(pc.CellAt(column, row), (emu::Cell{0x20, 0x07})) << int(column) << "," << int(row);
        }
    }
    // The character is the low byte of a cell's word and the attribute the high one.
    EXPECT_EQ(pc.WordAt(0xB800, 0), 0x0720);
    EXPECT_TRUE(pc.Log().empty());
    EXPECT_EQ(pc.KeysWaiting(), 0u);
    EXPECT_TRUE(pc.RemovedRows().empty());
}

TEST_F(PowerOn, ForgetsWhatTheRunBeforeChanged) {
    Video(0x0007);
    Video(0x1003, 0x0000);
    pc.SetDac(3, {1, 2, 3});
    pc.PushKey(0x1C0D);
    // After the set-up this run has three events in its log: the two video calls and this store.
    PokeByte(0xB000, 0, 'X');
    pc.SetDosMajorVersion(2);

    pc.PowerOn();

    EXPECT_EQ(pc.VideoMode(), 3);
    EXPECT_TRUE(pc.BlinkEnabled());
    EXPECT_EQ(pc.Dac(3), (emu::Rgb{0, 42, 42}));
    EXPECT_EQ(pc.KeysWaiting(), 0u);
    // The monochrome text memory comes back as zeros, not as the blanks 0720h that B800h holds.
    EXPECT_EQ(pc.ByteAt(0xB000, 0), 0);
    EXPECT_EQ(DosMajorVersion(), 5);
    // A count of one also shows that power-on dropped the three events from before it.
    EXPECT_EQ(pc.Log().size(), 1u);  // the version query just made
}

}  // namespace
