// SPDX-License-Identifier: MIT
// The phone book: its screens after keys (the list scrolling under its highlight bar, the
// menus, the dialogs), its tones and cursor shapes, and every way it ends.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "runtime/program_entry.h"

namespace {

// Key words as the keyboard BIOS gives them (scan code high, character low).
constexpr uint16_t kUp = 0x48E0, kDown = 0x50E0, kPgDn = 0x51E0, kHome = 0x47E0, kEnd = 0x4FE0,
                   kInsert = 0x52E0, kDelete = 0x53E0, kEnter = 0x1C0D, kEscape = 0x011B,
                   kTab = 0x0F09, kBackspace = 0x0E08, kF1 = 0x3B00, kF10 = 0x4400,
                   kRight = 0x4DE0, kAltF = 0x2100, kAltX = 0x2D00, kCtrlC = 0x2E03;

uint16_t Typed(char ch) { return static_cast<uint8_t>(ch); }

uint8_t RunWithKeys(const std::vector<uint16_t>& keys) {
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    for (uint16_t key : keys) pc.PushKey(key);
    return emu::RunProgram(ProgramEntry, "");
}

// Screen text from a 0-based column, trailing blanks dropped.
std::string Cells(uint8_t row, uint8_t left, uint8_t width) {
    std::string text = emu::Pc().RowText(row).substr(left, width);
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// The list's rows are screen rows 2-22 (0-based), its text from column 1.
std::string ListRow(uint8_t row) { return Cells(static_cast<uint8_t>(2 + row), 1, 78); }

std::string Line(const std::string& name, const std::string& phone) {
    return " " + name + std::string(32 - name.size(), ' ') + phone;
}

struct ScreenCase {
    const char* name;
    std::vector<uint16_t> keys;  // Alt-X, which ends the program, follows them
    std::vector<std::pair<uint8_t, std::string>> listRows;  // list row, its text
    uint8_t highlighted;  // the list row under the highlight bar
};

class PhoneBookScreen : public testing::TestWithParam<ScreenCase> {};

TEST_P(PhoneBookScreen, ShowsTheListRowsAndTheHighlightBar) {
    const ScreenCase& c = GetParam();
    std::vector<uint16_t> keys = c.keys;
    keys.push_back(kAltX);
    ASSERT_EQ(RunWithKeys(keys), 0);
    for (const auto& [row, text] : c.listRows) EXPECT_EQ(ListRow(row), text) << "row " << int(row);
    const emu::Machine& pc = emu::Pc();
    for (uint8_t row = 0; row < 21; ++row) {
        EXPECT_EQ(pc.CellAt(1, static_cast<uint8_t>(2 + row)).attribute,
                  row == c.highlighted ? 0xB0 : 0x17)
            << "row " << int(row);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PhoneBookScreen,
    testing::Values(
        ScreenCase{"Start", {}, {{0, Line("Abbott, Grace", "555-0101")},
                                 {20, Line("Upton, Iris", "555-0121")}}, 0},
        // Page Down takes the bar to the last row; Down then scrolls the list a row.
        ScreenCase{"PageDown", {kPgDn}, {{20, Line("Upton, Iris", "555-0121")}}, 20},
        ScreenCase{"PageDownThenDown", {kPgDn, kDown},
                   {{0, Line("Baker, Tom", "555-0102")}, {20, Line("Vance, Jack", "555-0122")}},
                   20},
        ScreenCase{"End", {kEnd}, {{0, Line("Jensen, Karl", "555-0110")},
                                   {20, Line("Drake, Sam", "555-0130")}}, 20},
        ScreenCase{"EndThenHome", {kEnd, kHome}, {{0, Line("Abbott, Grace", "555-0101")}}, 0},
        // Up at the first row scrolls the list back down.
        ScreenCase{"BackUpPastTheTop", {kPgDn, kDown, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp,
                                        kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp, kUp,
                                        kUp, kUp},
                   {{0, Line("Abbott, Grace", "555-0101")}, {1, Line("Baker, Tom", "555-0102")}},
                   0},
        // Edited: the phone number of the entry under the bar.
        ScreenCase{"Edit", {kDown, kEnter, kTab, kBackspace, Typed('9'), kEnter},
                   {{1, Line("Baker, Tom", "555-0109")}}, 1},
        ScreenCase{"EditCancelled", {kDown, kEnter, kTab, kBackspace, Typed('9'), kEscape},
                   {{1, Line("Baker, Tom", "555-0102")}}, 1},
        // Overwriting from the start of the name.
        ScreenCase{"EditOverwriting", {kEnter, kHome, kInsert, Typed('O'), Typed('b'), kEnter},
                   {{0, Line("Obbott, Grace", "555-0101")}}, 0},
        ScreenCase{"Delete", {kDelete, Typed('y')}, {{0, Line("Baker, Tom", "555-0102")}}, 0},
        ScreenCase{"DeleteRefused", {kDelete, Typed('n')},
                   {{0, Line("Abbott, Grace", "555-0101")}}, 0},
        ScreenCase{"New", {kInsert, Typed('Z'), Typed('o'), Typed('e'), kTab, Typed('1'), kEnter},
                   {{0, Line("Keller, Ann", "555-0111")}, {20, Line("Zoe", "1")}}, 20},
        // File, Sort by name: chosen with its letter.
        ScreenCase{"Sorted", {kAltF, Typed('s')}, {{0, Line("Abbott, Grace", "555-0101")},
                                                  {1, Line("Archer, Olga", "555-0127")},
                                                  {2, Line("Baker, Tom", "555-0102")}}, 0}),
    [](const testing::TestParamInfo<ScreenCase>& info) { return std::string(info.param.name); });

TEST(PhoneBook, DrawsTheMenuBarTheFrameAndTheStatusBar) {
    ASSERT_EQ(RunWithKeys({kAltX}), 0);
    const emu::Machine& pc = emu::Pc();
    EXPECT_EQ(Cells(0, 0, 80), "  File  Entry  Help                                              Phone Book 1.0");
    EXPECT_EQ(pc.CellAt(2, 0), (emu::Cell{'F', 0x74}));
    EXPECT_EQ(pc.CellAt(3, 0), (emu::Cell{'i', 0x70}));
    EXPECT_EQ(pc.CellAt(79, 0).attribute, 0x70);
    EXPECT_EQ(Cells(1, 0, 80).substr(0, 1), "\xC9");
    EXPECT_NE(Cells(1, 0, 80).find(" Phone Book "), std::string::npos);
    EXPECT_EQ(pc.CellAt(79, 23), (emu::Cell{0xBC, 0x1F}));
    // Alt-X leaves the screen but for the status bar, which gives way to the prompt.
    EXPECT_EQ(Cells(24, 0, 80), "");
    EXPECT_EQ(pc.CursorPosition(0), 0x1800);
}

TEST(PhoneBook, APulledDownMenuShowsItsItemsWithTheFirstChosen) {
    ASSERT_EQ(RunWithKeys({kF10, kRight, kAltX}), 0);
    const emu::Machine& pc = emu::Pc();
    EXPECT_EQ(pc.CellAt(7, 0), (emu::Cell{' ', 0x20}));  // " Entry " chosen
    EXPECT_EQ(pc.CellAt(8, 0), (emu::Cell{'E', 0x20}));
    EXPECT_EQ(Cells(2, 7, 22), " Edit...        Enter");
    EXPECT_EQ(pc.CellAt(7, 2).attribute, 0x20);
    EXPECT_EQ(Cells(3, 7, 22), " New...           Ins");
    EXPECT_EQ(pc.CellAt(8, 3), (emu::Cell{'N', 0x74}));
    EXPECT_EQ(pc.CellAt(6, 1), (emu::Cell{0xDA, 0x70}));
}

TEST(PhoneBook, TheEditDialogShowsTheEntryInItsFieldsWithTheCursorOfTheMode) {
    ASSERT_EQ(RunWithKeys({kEnter, kTab, kBackspace, Typed('9'), kInsert, kAltX}), 0);
    const emu::Machine& pc = emu::Pc();
    EXPECT_NE(Cells(7, 14, 52).find(" Edit entry "), std::string::npos);
    EXPECT_EQ(Cells(9, 17, 40), "Name:  Abbott, Grace");
    EXPECT_EQ(Cells(11, 17, 40), "Phone: 555-0109");
    EXPECT_EQ(pc.CellAt(24, 9).attribute, 0x1F);
    // Hidden in the list, an underline for inserting, a block for overwriting, and the start
    // shape put back at the end.
    std::vector<uint16_t> shapes;
    for (const Registers& regs : pc.InterruptCalls(0x10)) {
        if (HighByte(regs.ax) == 0x01) shapes.push_back(regs.cx);
    }
    EXPECT_EQ(shapes, (std::vector<uint16_t>{0x2000, 0x0E10, 0x0010, 0x0607}));
}

// The frequencies the speaker sounded, in order, from the counts loaded into PIT channel 2
// while the speaker was on.
std::vector<uint32_t> TonesSounded() {
    std::vector<uint32_t> tones;
    uint16_t count = 0;
    uint8_t countBytes = 0;
    for (const emu::Event& event : emu::Pc().Log()) {
        if (event.kind == emu::EventKind::PortWrite && event.port == 0x42) {
            count = static_cast<uint16_t>(countBytes++ % 2 == 0 ? event.value
                                                                : count | event.value << 8);
            if (countBytes % 2 == 0 && count != 0) tones.push_back(1193180 / count);
        }
    }
    return tones;
}

struct ToneCase {
    const char* name;
    std::vector<uint16_t> keys;
    std::vector<uint32_t> tones;  // Hz, as the PIT's divisor gives them back (1320 as 1321)
};

class PhoneBookTones : public testing::TestWithParam<ToneCase> {};

TEST_P(PhoneBookTones, SoundForAKeyThatDoesNothingAndForASavedEntry) {
    std::vector<uint16_t> keys = GetParam().keys;
    keys.push_back(kAltX);
    ASSERT_EQ(RunWithKeys(keys), 0);
    EXPECT_EQ(TonesSounded(), GetParam().tones);
    EXPECT_FALSE(emu::Pc().SpeakerSounding());
}

INSTANTIATE_TEST_SUITE_P(
    Keys, PhoneBookTones,
    testing::Values(ToneCase{"None", {kDown, kUp}, {}},
                    ToneCase{"UpAtTheTop", {kUp}, {220}},
                    ToneCase{"DownAtTheEnd", {kEnd, kDown}, {220}},
                    ToneCase{"AnUnknownKey", {kF10 + 0x0100}, {220}},
                    // On DOS Ctrl-C is a key like any other; here it does nothing.
                    ToneCase{"CtrlC", {kCtrlC}, {220}},
                    ToneCase{"Saved", {kEnter, kEnter}, {880, 1321}},
                    ToneCase{"NotSavedWithoutAName",
                             {kEnter, kEnd, kBackspace, kBackspace, kBackspace, kBackspace,
                              kBackspace, kBackspace, kBackspace, kBackspace, kBackspace,
                              kBackspace, kBackspace, kBackspace, kBackspace, kEnter, kEscape},
                             {220}}),
    [](const testing::TestParamInfo<ToneCase>& info) { return std::string(info.param.name); });

TEST(PhoneBook, ShowsBrightBackgroundsWhileItRunsAndBlinkingAfter) {
    ASSERT_EQ(RunWithKeys({kAltX}), 0);
    std::vector<uint16_t> blinkCalls;
    for (const Registers& regs : emu::Pc().InterruptCalls(0x10)) {
        if (regs.ax == 0x1003) blinkCalls.push_back(regs.bx);
    }
    EXPECT_EQ(blinkCalls, (std::vector<uint16_t>{0x0000, 0x0001}));
    EXPECT_TRUE(emu::Pc().BlinkEnabled());
}

TEST(PhoneBook, HelpIsADialogThatAKeyCloses) {
    ASSERT_EQ(RunWithKeys({kF1, kAltX}), 0);
    EXPECT_NE(Cells(6, 14, 52).find(" Keys "), std::string::npos);
    EXPECT_EQ(Cells(13, 17, 48), "Alt-X        end the program");
    ASSERT_EQ(RunWithKeys({kF1, kEscape, kAltX}), 0);
    EXPECT_EQ(ListRow(11), Line("Lowe, Peter", "555-0112"));
}

TEST(PhoneBook, CtrlBreakEndsItWithExitCode255AndPutsBackTheCursorAndBlinking) {
    emu::Machine& pc = emu::Pc();
    pc.PowerOn();
    pc.PushKey(kEnter);   // into the edit dialog, whose cursor is an underline
    pc.PushKey(0x0000);   // the key word the BIOS puts in the buffer for Ctrl-Break
    pc.PressCtrlBreak();
    ASSERT_EQ(emu::RunProgram(ProgramEntry, ""), 255);
    EXPECT_NE(Cells(7, 14, 52).find(" Edit entry "), std::string::npos);
    EXPECT_EQ(pc.CursorShape(), 0x0607);
    EXPECT_TRUE(pc.BlinkEnabled());
    EXPECT_EQ(pc.KeysWaiting(), 0u);
}

}  // namespace
