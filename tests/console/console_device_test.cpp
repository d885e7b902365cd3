// SPDX-License-Identifier: MIT
// The console text device "CRT" behind the standard output, and the direct text writers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/console_device.h"
#include "console/console_state.h"
#include "console/cursor.h"
#include "console_fixture.h"
#include "runtime/text_stream.h"

namespace {

using emu::Cell;
using emu::Pc;

// Follows the console text device from binding through output, input and closing, then the writers
// that take no stream. Binding fills in a stream's entries, opening sets its mode, and the stream
// layer passes its buffer to ConsoleInOut or ConsoleFlush; some tests call those entries directly
// to set up a state of their own. Results are read from the Console record and from the emulated
// machine's cells, cursor and log. The device acts on carriage return, line feed and backspace,
// while WriteText and WriteZeroText draw them as glyphs.
TEST(ConsoleDeviceBinding, MakesAClosedConsoleRecord) {
    TextStream stream{};
    stream.Reserved = 0x1234;
    stream.UserData[3] = 0x55;
    BindConsoleDevice(stream);
    EXPECT_EQ(stream.Handle, 0xFFFF);
    EXPECT_EQ(stream.Mode, kStreamClosed);
    EXPECT_EQ(stream.BufSize, 128);
    EXPECT_EQ(stream.BufPtr, stream.Buffer);
    EXPECT_EQ(stream.OpenFunc, ConsoleOpen);
    EXPECT_EQ(stream.InOutFunc, ConsoleInOut);
    EXPECT_EQ(stream.FlushFunc, ConsoleFlush);
    EXPECT_EQ(stream.CloseFunc, ConsoleClose);
    EXPECT_STREQ(stream.Name, "CRT");
    EXPECT_EQ(stream.Reserved, 0x1234);
    EXPECT_EQ(stream.UserData[3], 0x55);
}

class ConsoleDevice : public ConsoleTest {};

TEST_F(ConsoleDevice, CarriageReturnAndLineFeedMoveTheCursor) {
    Console.CurrentAttr = 0x1E;
    Write(StandardOutput(), "xyz");
    // The carriage return erases nothing, so "AB" covers "xy" and the 'z' stays.
    Write(StandardOutput(), "\r", "AB", "\r\n", "C");
    EXPECT_EQ(Pc().CellAt(0, 0), (Cell{'A', 0x1E}));
    EXPECT_EQ(Pc().CellAt(1, 0), (Cell{'B', 0x1E}));
    EXPECT_EQ(Pc().CellAt(2, 0), (Cell{'z', 0x1E}));
    EXPECT_EQ(Pc().CellAt(0, 1), (Cell{'C', 0x1E}));
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(1, 1));
}

TEST_F(ConsoleDevice, LineFeedKeepsTheColumnAndScrollsAtTheBottom) {
    // MoveCursor counts from 1, so this is column 4, row 23 in Console's terms. The three letters
    // lead to column 7, and the line feed to row 24.
    MoveCursor(5, 24);
    Write(StandardOutput(), "top\n");
    EXPECT_EQ(Console.CursorRow, 24);
    EXPECT_EQ(Console.CursorColumn, 7);
    Write(StandardOutput(), "\n");  // on the bottom row now
    EXPECT_EQ(Console.CursorRow, 24);
    EXPECT_EQ(Console.CursorColumn, 7);
    // The scroll has carried the text from row 23 up to row 22.
    EXPECT_EQ(Pc().RowText(22).substr(4, 3), "top");
    // AX 0601h is the BIOS call that scrolls a window up by one line.
    EXPECT_EQ(Pc().CountVideoCallsAx(0x0601), 1u);
}

TEST_F(ConsoleDevice, BackspaceMovesLeftWithoutErasingAndStopsAtColumnZero) {
    // Three backspaces after two characters: the third finds the cursor at column 0 already.
    Write(StandardOutput(), "ab\b\b\b");
    EXPECT_EQ(Console.CursorColumn, 0);
    EXPECT_EQ(Pc().RowText(0).substr(0, 2), "ab");
    // From here the log shows only what a backspace at column 0 causes, which must be neither a
    // cursor placement nor a store.
    Pc().ClearLog();
    Write(StandardOutput(), "\b");
    EXPECT_EQ(Console.CursorColumn, 0);
    EXPECT_EQ(Pc().CountVideoCalls(0x02), 0u);
    EXPECT_EQ(Pc().CountVideoMemoryStores(), 0u);
}

TEST_F(ConsoleDevice, DrawsEveryOtherCodeAsItsGlyph) {
    const uint8_t codes[] = {0x00, 0x07, 0x09, 0x1A, 0x1B, 0xFF};
    for (uint8_t code : codes) PutStreamChar(StandardOutput(), code);
    EndStatement(StandardOutput(), false);
    for (uint8_t i = 0; i < sizeof codes; ++i) EXPECT_EQ(Pc().CellAt(i, 0).character, codes[i]);
    EXPECT_EQ(Console.CursorColumn, sizeof codes);
    // The bell code 07h must be drawn without sounding the speaker.
    EXPECT_EQ(Pc().KeysWaiting(), 0u);
    EXPECT_FALSE(Pc().SpeakerSounding());
}

// Records how many characters the device found waiting at each call, then serves them.
std::vector<uint16_t> gWaiting;
uint16_t CountingInOut(TextStream& stream) {
    // BufPos is taken before the call because the device sets it back to 0 once the characters are
    // shown.
    gWaiting.push_back(stream.BufPos);
    return ConsoleInOut(stream);
}
uint16_t CountingFlush(TextStream& stream) {
    gWaiting.push_back(stream.BufPos);
    return ConsoleFlush(stream);
}

TEST_F(ConsoleDevice, ALongStatementIsShownWholeInBufferLoads) {
    std::string text;
    // The codes run from '!' to 'z', with no blank or control code among them, so each character
    // fills a visible cell and a lost one would shift the rest.
    for (int i = 0; i < 300; ++i) text += static_cast<char>('!' + i % 90);
    gWaiting.clear();
    StandardOutput().InOutFunc = CountingInOut;
    StandardOutput().FlushFunc = CountingFlush;

    Write(StandardOutput(), text.c_str());

    // The buffer holds 128 characters, so 300 make two full loads and a rest of 44.
    EXPECT_EQ(gWaiting, (std::vector<uint16_t>{128, 128, 44}));
    std::string shown;
    for (uint8_t row = 0; row < 4; ++row) shown += Pc().RowText(row);
    EXPECT_EQ(shown.substr(0, 300), text);
    // 300 characters are three rows of 80 and 60 more.
    EXPECT_EQ(Console.CursorRow, 3);
    EXPECT_EQ(Console.CursorColumn, 60);
    EXPECT_EQ(StandardOutput().BufPos, 0);
}

TEST_F(ConsoleDevice, OpenForAppendingLeavesTheStreamOpenForOutput) {
    TextStream stream;
    BindConsoleDevice(stream);
    OpenForAppending(stream);
    EXPECT_EQ(stream.Mode, kStreamOutput);
    Write(stream, "appended");
    EXPECT_EQ(Pc().RowText(0).substr(0, 8), "appended");
}

// The stream layer marks a stream closed whatever the device does, so the close entry is
// called on its own here.
TEST_F(ConsoleDevice, CloseEntryLeavesTheStreamClosed) {
    for (const uint16_t mode : {kStreamOutput, kStreamInput}) {
        TextStream stream;
        BindConsoleDevice(stream);
        // Set by hand instead of by opening the stream, so the log checked at the end belongs to
        // binding and closing alone.
        stream.Mode = mode;
        EXPECT_EQ(ConsoleClose(stream), 0);
        EXPECT_EQ(stream.Mode, kStreamClosed) << "mode " << std::hex << mode;
    }
    EXPECT_TRUE(Pc().Log().empty());
}

// The device has no input: either entry called on a stream open for reading leaves nothing to
// read, whatever the buffer held, and leaves the keyboard alone. (Opening a stream empties its
// buffer in the stream layer, so the entries are called on their own here.)
struct InputEntryCase {
    const char* name;
    StreamEntry entry;
};

class InputEntry : public ConsoleTest, public ::testing::WithParamInterface<InputEntryCase> {};

TEST_P(InputEntry, LeavesNothingToRead) {
    TextStream stream;
    BindConsoleDevice(stream);
    OpenForReading(stream);
    ASSERT_EQ(stream.Mode, kStreamInput);
    // A waiting key makes a read of the keyboard show up: the count below must still be 1.
    Pc().PushKey(0x1E61);
    stream.Buffer[0] = 'k';
    // These positions pretend that six characters are still unread, so the zeros checked below
    // must come from the entry itself.
    stream.BufPos = 3;
    stream.BufEnd = 9;
    EXPECT_EQ(GetParam().entry(stream), 0);
    EXPECT_EQ(stream.BufPos, 0);
    EXPECT_EQ(stream.BufEnd, 0);
    EXPECT_EQ(stream.Mode, kStreamInput);
    uint8_t ch = 0;
    // Reading through the stream layer must also find nothing, and report the end of the stream
    // instead of waiting for a key.
    EXPECT_FALSE(ReadChar(stream, ch));
    EXPECT_TRUE(AtEndOfStream(stream));
    EXPECT_EQ(Pc().KeysWaiting(), 1u);
    EXPECT_TRUE(Pc().Log().empty());
}

INSTANTIATE_TEST_SUITE_P(Entries, InputEntry,
                         ::testing::Values(InputEntryCase{"InOut", ConsoleInOut},
                                           InputEntryCase{"Flush", ConsoleFlush}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsoleDevice, ServesNothingWhileClosed) {
    TextStream stream;
    BindConsoleDevice(stream);
    stream.Buffer[0] = 'x';
    stream.BufPos = 1;
    EXPECT_EQ(ConsoleInOut(stream), 0);
    EXPECT_EQ(ConsoleFlush(stream), 0);
    // The buffered character is neither drawn nor dropped.
    EXPECT_EQ(stream.BufPos, 1);
    EXPECT_TRUE(Pc().Log().empty());
}

TEST_F(ConsoleDevice, WriteTextDrawsControlCodesAsGlyphs) {
    WriteText("a\r\n\bz");
    const std::string row = Pc().RowText(0);
    EXPECT_EQ(row.substr(0, 5), "a\r\n\bz");
    // All five codes took a cell each; had the carriage return or backspace been obeyed, the
    // column would be smaller.
    EXPECT_EQ(Console.CursorColumn, 5);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(5, 0));
}

TEST_F(ConsoleDevice, WriteTextOfNothingOnlyPlacesTheCursor) {
    // Only the Console record is changed here, so the hardware cursor reaches column 9 through
    // WriteText's own placement.
    Console.CursorColumn = 9;
    WriteText(Text());
    EXPECT_EQ(Pc().CountVideoMemoryStores(), 0u);
    EXPECT_EQ(Pc().CountVideoCalls(0x02), 1u);
    EXPECT_EQ(Pc().CursorPosition(0), PackCell(9, 0));
}

TEST_F(ConsoleDevice, WriteZeroTextStopsAtTheZeroByte) {
    // The characters after the inner zero byte are stored too, since sizeof covers the whole
    // array; they would appear if the writer ran on.
    const char stored[] = "Hi\r\n!\0rest";
    for (uint16_t i = 0; i < sizeof stored; ++i) {
        Pc().SetByteAt(0x2000, static_cast<uint16_t>(0x0100 + i), static_cast<uint8_t>(stored[i]));
    }
    Pc().ClearLog();
    // The offset comes first in FarAddress, whereas SetByteAt above takes the segment first.
    WriteZeroText(FarAddress{0x0100, 0x2000});
    EXPECT_EQ(Pc().RowText(0).substr(0, 6), "Hi\r\n! ");
    EXPECT_EQ(Pc().CountVideoMemoryStores(), 5u);
    EXPECT_EQ(Pc().CountVideoCalls(0x02), 1u);
}

// What drawing costs: one store per character and one cursor placement per text under direct
// writes, none while the cursor is hidden with 2000h; through the BIOS a write and a placement
// per character.
struct CostCase {
    const char* name;
    VideoSetup setup;
    bool hideCursor;
    bool throughDevice;
    // The expected counts: stores into video memory, BIOS character writes (call 09h) and BIOS
    // cursor placements (call 02h).
    size_t stores;
    size_t biosWrites;
    size_t placements;
};

class DrawingCost : public ConsoleTest, public ::testing::WithParamInterface<CostCase> {};

TEST_P(DrawingCost, FollowsTheHardwareCursorRule) {
    const CostCase& c = GetParam();
    StartOn(c.setup);
    if (c.hideCursor) {
        Console.CursorShape = kHiddenCursorShape;
    }
    // Kept for the cases without a placement, where the hardware cursor must not have moved.
    const uint16_t hardwareBefore = Pc().CursorPosition(0);
    if (c.throughDevice) {
        Write(StandardOutput(), "HELLO");
    } else {
        WriteText("HELLO");
    }
    EXPECT_EQ(Pc().CountVideoMemoryStores(), c.stores);
    EXPECT_EQ(Pc().CountVideoCalls(0x09), c.biosWrites);
    EXPECT_EQ(Pc().CountVideoCalls(0x02), c.placements);
    // The three counts must account for the whole log, so any other logged action fails the case.
    EXPECT_EQ(Pc().Log().size(), c.stores + c.biosWrites + c.placements);
    EXPECT_EQ(Pc().RowText(0).substr(0, 5), "HELLO");
    EXPECT_EQ(Pc().CellAt(4, 0).attribute, 0x07);
    EXPECT_EQ(Pc().CursorPosition(0), c.placements == 0 ? hardwareBefore : PackCell(5, 0));
}

constexpr VideoSetup kMode7{0x07, 0};
// A graphics mode, which has no character cells in video memory to store into.
constexpr VideoSetup kMode13h{0x13, 0};

// "HELLO" has five letters. Direct writing places the cursor once for a whole text, but after each
// letter through the device. BIOS call 09h does not move the cursor, so each letter needs a
// placement of its own: five and a final one make 6 for a text, and two per letter make 10 through
// the device. Hiding the cursor saves placements only under direct writing, as the mode 7 pair of
// 6 and 6 shows.
INSTANTIATE_TEST_SUITE_P(
    Paths, DrawingCost,
    ::testing::Values(CostCase{"DirectText", kMode3Font16, false, false, 5, 0, 1},
                      CostCase{"DirectDevice", kMode3Font16, false, true, 5, 0, 5},
                      CostCase{"DirectHiddenText", kMode3Font16, true, false, 5, 0, 0},
                      CostCase{"DirectHiddenDevice", kMode3Font16, true, true, 5, 0, 0},
                      CostCase{"BiosMode7Text", kMode7, false, false, 0, 5, 6},
                      CostCase{"BiosMode7Device", kMode7, false, true, 0, 5, 10},
                      CostCase{"BiosMode7HiddenText", kMode7, true, false, 0, 5, 6},
                      CostCase{"BiosGraphicsText", kMode13h, false, false, 0, 5, 6}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
