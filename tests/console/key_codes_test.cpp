// SPDX-License-Identifier: MIT
// The key names: what ReadEnhancedKey returns for the key words a PC keyboard's BIOS stores,
// from the separate cursor block (E0h low) and the numeric keypad alike.
#include <gtest/gtest.h>

#include "console/delay_tone_keyboard.h"
#include "console/key_codes.h"
#include "platform/emu/machine.h"
#include "support/case_names.h"

namespace {

// The two values differ where ReadEnhancedKey changes the BIOS word: the cursor block's Up is
// stored as 48E0h, while Key::Up is 4800h.
struct NamedKeyCase {
    const char* name;
    uint16_t word;   // as the BIOS stores the keystroke
    uint16_t named;  // the name's value
};

class KeyNames : public ::testing::TestWithParam<NamedKeyCase> {
protected:
    void SetUp() override { emu::Pc().PowerOn(); }
};

// The names are compared with what the reading function really returns, so a change to either its
// folding of E0h or a constant in Key shows up here.
TEST_P(KeyNames, AreWhatReadEnhancedKeyGivesForTheKey) {
    emu::Pc().PushKey(GetParam().word);
    EXPECT_EQ(ReadEnhancedKey(), GetParam().named);
}

// Several keys share a name on purpose. Keypad Enter arrives as E00Dh and main Enter as 1C0Dh, but
// both keep only 0Dh. Tab and ShiftTab have the same scan code, 0Fh; the low byte 09h makes Tab a
// character, while 0 leaves ShiftTab as 0F00h. The Alt cases mix capital and small letters because
// Key::Alt accepts both.
INSTANTIATE_TEST_SUITE_P(
    Keys, KeyNames,
    ::testing::Values(
        NamedKeyCase{"Enter", 0x1C0D, Key::Enter}, NamedKeyCase{"KeypadEnter", 0xE00D, Key::Enter},
        NamedKeyCase{"Escape", 0x011B, Key::Escape},
        NamedKeyCase{"Backspace", 0x0E08, Key::Backspace}, NamedKeyCase{"Tab", 0x0F09, Key::Tab},
        NamedKeyCase{"ShiftTab", 0x0F00, Key::ShiftTab}, NamedKeyCase{"Space", 0x3920, Key::Space},
        NamedKeyCase{"CtrlC", 0x2E03, Key::CtrlC},
        NamedKeyCase{"BlockUp", 0x48E0, Key::Up}, NamedKeyCase{"KeypadUp", 0x4800, Key::Up},
        NamedKeyCase{"BlockDown", 0x50E0, Key::Down}, NamedKeyCase{"KeypadDown", 0x5000, Key::Down},
        NamedKeyCase{"BlockLeft", 0x4BE0, Key::Left}, NamedKeyCase{"BlockRight", 0x4DE0, Key::Right},
        NamedKeyCase{"BlockHome", 0x47E0, Key::Home}, NamedKeyCase{"BlockEnd", 0x4FE0, Key::End},
        NamedKeyCase{"BlockPgUp", 0x49E0, Key::PgUp}, NamedKeyCase{"KeypadPgDn", 0x5100, Key::PgDn},
        NamedKeyCase{"BlockInsert", 0x52E0, Key::Insert},
        NamedKeyCase{"BlockDelete", 0x53E0, Key::Delete},
        NamedKeyCase{"CtrlLeft", 0x73E0, Key::CtrlLeft},
        NamedKeyCase{"CtrlRight", 0x7400, Key::CtrlRight},
        NamedKeyCase{"CtrlHome", 0x77E0, Key::CtrlHome}, NamedKeyCase{"CtrlEnd", 0x75E0, Key::CtrlEnd},
        NamedKeyCase{"CtrlPgUp", 0x84E0, Key::CtrlPgUp},
        NamedKeyCase{"CtrlPgDn", 0x76E0, Key::CtrlPgDn},
        NamedKeyCase{"F1", 0x3B00, Key::F1}, NamedKeyCase{"F2", 0x3C00, Key::F2},
        NamedKeyCase{"F5", 0x3F00, Key::F5}, NamedKeyCase{"F10", 0x4400, Key::F10},
        NamedKeyCase{"F11", 0x8500, Key::F11}, NamedKeyCase{"F12", 0x8600, Key::F12},
        NamedKeyCase{"AltA", 0x1E00, Key::Alt('A')}, NamedKeyCase{"AltQ", 0x1000, Key::Alt('q')},
        NamedKeyCase{"AltM", 0x3200, Key::Alt('M')}, NamedKeyCase{"AltX", 0x2D00, Key::Alt('x')},
        NamedKeyCase{"AltZ", 0x2C00, Key::Alt('Z')}),
    NameByField<&NamedKeyCase::name>());

// '@' and '[' are the neighbours of 'A' and 'Z' in ASCII, so they catch a range check that is off
// by one at either end. The result 0 matches none of the named keys tested above.
TEST(KeyNames, AltOfAnythingButALetterIsNoKey) {
    EXPECT_EQ(Key::Alt('1'), 0);
    EXPECT_EQ(Key::Alt('@'), 0);
    EXPECT_EQ(Key::Alt('['), 0);
    static_assert(Key::Alt('F') == 0x2100, "usable where a constant is needed");
}

}  // namespace
