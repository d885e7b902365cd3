// SPDX-License-Identifier: MIT
// The BIOS cursor shapes as a terminal shows them, and the sequences for xterm-like terminals
// and the Linux console.
#include <gtest/gtest.h>

#include <vector>

#include "host/terminal/cursor_look.h"
#include "host/terminal/linux_console/linux_console.h"
#include "host/terminal/osc/xterm_cursor.h"

namespace {

// The high byte of the shape is the first scan line of the cursor and the low byte the last;
// height is the number of lines in the font's cell. The name becomes part of the test's name, so
// it must be unique and hold only letters and digits.
struct ShapeCase {
    const char* name;
    uint16_t shape;
    uint8_t height;
    CursorLook look;
};

class CursorShapes : public testing::TestWithParam<ShapeCase> {};

TEST_P(CursorShapes, LookAsTheVgaShowsThem) {
    const ShapeCase& c = GetParam();
    EXPECT_EQ(LookOfCursorShape(c.shape, c.height), c.look);
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, CursorShapes,
    testing::Values(
        // The console library's named shapes for fonts of 16, 14 and 8 lines.
        ShapeCase{"Underline16", 0x0E10, 16, CursorLook::Underline},
        ShapeCase{"HalfBlock16", 0x0810, 16, CursorLook::HalfBlock},
        ShapeCase{"FullBlock16", 0x0010, 16, CursorLook::FullBlock},
        ShapeCase{"Underline14", 0x0C0E, 14, CursorLook::Underline},
        ShapeCase{"HalfBlock14", 0x070E, 14, CursorLook::HalfBlock},
        ShapeCase{"FullBlock14", 0x000E, 14, CursorLook::FullBlock},
        ShapeCase{"Underline8", 0x0608, 8, CursorLook::Underline},
        ShapeCase{"HalfBlock8", 0x0408, 8, CursorLook::HalfBlock},
        ShapeCase{"FullBlock8", 0x0008, 8, CursorLook::FullBlock},
        ShapeCase{"PowerOnShape", 0x0607, 16, CursorLook::Underline},
        ShapeCase{"Hidden", 0x2000, 16, CursorLook::Hidden},
        ShapeCase{"HiddenBitWithLines", 0x2607, 16, CursorLook::Hidden},
        ShapeCase{"StartBelowEnd", 0x0705, 16, CursorLook::Hidden},
        ShapeCase{"StartBelowTheCell", 0x1011, 16, CursorLook::Hidden}),
    [](const testing::TestParamInfo<ShapeCase>& info) { return info.param.name; });

// Both blocks give the same sequence, as DECSCUSR has no half block. Each visible look also turns
// the cursor on, so it works after Hidden without knowing what came before.
TEST(CursorLookSequences, XtermTerminalsGetDectcemAndDecscusr) {
    EXPECT_EQ(CursorLookSequence(CursorLook::Hidden, kXtermCursor), "\x1B[?25l");
    EXPECT_EQ(CursorLookSequence(CursorLook::Underline, kXtermCursor), "\x1B[?25h\x1B[4 q");
    EXPECT_EQ(CursorLookSequence(CursorLook::HalfBlock, kXtermCursor), "\x1B[?25h\x1B[2 q");
    EXPECT_EQ(CursorLookSequence(CursorLook::FullBlock, kXtermCursor), "\x1B[?25h\x1B[2 q");
}

// Here the two blocks differ, 4 against 6, so a change between them can be seen on the console.
TEST(CursorLookSequences, TheLinuxConsoleGetsItsOwnCursorSizes) {
    EXPECT_EQ(CursorLookSequence(CursorLook::Hidden, kLinuxConsoleCursor), "\x1B[?25l");
    EXPECT_EQ(CursorLookSequence(CursorLook::Underline, kLinuxConsoleCursor), "\x1B[?25h\x1B[?2c");
    EXPECT_EQ(CursorLookSequence(CursorLook::HalfBlock, kLinuxConsoleCursor), "\x1B[?25h\x1B[?4c");
    EXPECT_EQ(CursorLookSequence(CursorLook::FullBlock, kLinuxConsoleCursor), "\x1B[?25h\x1B[?6c");
}

}  // namespace

namespace {

// The terminal's cursor stays its own until the program's shape first differs from the one
// found at start (0607h, font 16: an underline already); then every change of look is sent,
// the first one included whatever it is, and the terminal's own cursor comes back at the end.
TEST(CursorLookFollowing, EachShapeTheProgramSetsReachesTheTerminalTheFirstToo) {
    // An empty string in sent means that the step must write nothing.
    struct Step {
        uint16_t shape;
        uint8_t height;
        const char* sent;
    };
    struct Case {
        const char* what;
        std::vector<Step> steps;
        const char* putBack;
    };
    // A step is compared by shape and height until the first change, then by look. So 0E10h is
    // sent although it is an underline like the start shape, and the 0607h after it is not. In the
    // last row only the height differs, and that is enough.
    const Case cases[] = {
        {"untouched", {{0x0607, 16, ""}, {0x0607, 16, ""}}, ""},
        {"an underline first", {{0x0E10, 16, "\x1B[?25h\x1B[4 q"}, {0x0607, 16, ""}},
         "\x1B[0 q\x1B[?25h"},
        {"hidden, then the start shape again",
         {{0x2000, 16, "\x1B[?25l"}, {0x0607, 16, "\x1B[?25h\x1B[4 q"}, {0x0607, 16, ""}},
         "\x1B[0 q\x1B[?25h"},
        {"a block, then a half block (both blocks)",
         {{0x0010, 16, "\x1B[?25h\x1B[2 q"}, {0x0810, 16, ""}}, "\x1B[0 q\x1B[?25h"},
        {"the start shape in another font: the program's", {{0x0607, 8, "\x1B[?25h\x1B[4 q"}},
         "\x1B[0 q\x1B[?25h"},
    };
    for (const Case& c : cases) {
        // A new follower for each case, since having once begun to send it does not go back to its
        // untouched state.
        CursorLookFollower follower(0x0607, 16, kXtermCursor);
        for (const Step& step : c.steps) {
            EXPECT_EQ(follower.Follow(step.shape, step.height), step.sent)
                << c.what << ", shape " << std::hex << step.shape;
        }
        // With nothing sent there is nothing to put back. Otherwise the cursor is also turned on,
        // even where it was never hidden.
        EXPECT_EQ(follower.PutBack(), c.putBack) << c.what;
    }
}

// The size is put back with parameter 0, the console's default, in place of the xterm sequence.
TEST(CursorLookFollowing, TheLinuxConsoleGetsItsOwnSizesFromTheFirstChange) {
    CursorLookFollower follower(0x0607, 16, kLinuxConsoleCursor);
    EXPECT_EQ(follower.Follow(0x0E10, 16), "\x1B[?25h\x1B[?2c");
    EXPECT_EQ(follower.PutBack(), "\x1B[?0c\x1B[?25h");
}

}  // namespace
