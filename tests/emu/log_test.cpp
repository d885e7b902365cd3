// SPDX-License-Identifier: MIT
// The log: interrupt calls with their registers on entry, port accesses, the program's stores;
// reads are not logged, test set-up is not logged.
#include "emu_fixture.h"

namespace {

using Log = PoweredOnPc;

// Seven actions leave five events, because the two peeks at the end add none. The events are then
// checked in the order in which the actions were made.
TEST_F(Log, RecordsCallsPortsAndStoresInOrder) {
    Registers regs{0x0941, 0x001E, 0x0003, 0x0000, 0, 0, 0};
    CallVideoBios(regs);
    WritePort(0x43, 0xB6);
    const uint8_t port = ReadPort(0x61);
    PokeByte(0xB800, 0x10, 'Z');
    PokeWord(0x0040, 0x50, 0x0102);
    PeekWord(0xB800, 0);
    PeekByte(0x40, 0x49);

    const auto& log = pc.Log();
    // ASSERT and not EXPECT: with fewer than five events the indexing below would read past the
    // end of the log.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_EQ(log[0].kind, emu::EventKind::Interrupt);
    EXPECT_EQ(log[0].vector, 0x10);
    EXPECT_EQ(log[0].regs.ax, 0x0941);
    EXPECT_EQ(log[0].regs.bx, 0x001E);
    EXPECT_EQ(log[0].regs.cx, 3);
    EXPECT_EQ(log[1].kind, emu::EventKind::PortWrite);
    EXPECT_EQ(log[1].port, 0x43);
    EXPECT_EQ(log[1].value, 0xB6);
    EXPECT_EQ(log[2].kind, emu::EventKind::PortRead);
    EXPECT_EQ(log[2].port, 0x61);
    // The log keeps the very value the program got from the port, so the test need not know what
    // port 61h holds.
    EXPECT_EQ(log[2].value, port);
    EXPECT_EQ(log[3].kind, emu::EventKind::MemoryWrite);
    EXPECT_EQ(log[3].segment, 0xB800);
    EXPECT_EQ(log[3].offset, 0x10);
    EXPECT_EQ(log[3].value, 'Z');
    EXPECT_EQ(log[3].width, 1);
    EXPECT_EQ(log[4].segment, 0x40);
    EXPECT_EQ(log[4].value, 0x0102);
    EXPECT_EQ(log[4].width, 2);
    // The logged store also reached memory: 0040:0050 is the cursor word of page 0, here row 1,
    // column 2.
    EXPECT_EQ(pc.CursorPosition(0), 0x0102);
}

TEST_F(Log, HelpersCountVideoCallsByFunctionAndStoresIntoVideoMemory) {
    Video(0x0200);
    Video(0x0200);
    Video(0x0300);
    Video(0x1003, 1);
    Video(0x1012);
    PokeByte(0xB800, 0, 1);
    // The addresses A000:FFFF and B000:7FFE are inside video memory and 0040:0062 below is not, so
    // of the four stores three count. A word store counts once, not once per byte.
    PokeWord(0xA000, 0xFFFF, 1);
    PokeWord(0xB000, 0x7FFE, 1);
    PokeByte(0x0040, 0x62, 0);
    Registers key{0x0100, 0, 0, 0, 0, 0, 0};
    CallKeyboardBios(key);

    EXPECT_EQ(pc.CountVideoCalls(0x02), 2u);
    // Counting by function looks at AH alone, so 1003h and 1012h both count as 10h;
    // CountVideoCallsAx compares the whole of AX.
    EXPECT_EQ(pc.CountVideoCalls(0x10), 2u);
    EXPECT_EQ(pc.CountVideoCallsAx(0x1003), 1u);
    EXPECT_EQ(pc.CountVideoCallsAx(0x1017), 0u);
    EXPECT_EQ(pc.CountVideoMemoryStores(), 3u);
    EXPECT_EQ(pc.InterruptCalls(0x16).size(), 1u);
    EXPECT_EQ(pc.InterruptCalls(0x10).size(), 5u);

    pc.ClearLog();
    EXPECT_TRUE(pc.Log().empty());
}

TEST_F(Log, StoresIntoTheRomAreLoggedButChangeNothing) {
    const uint8_t before = pc.ByteAt(0xC000, 0x1000);
    // Adding 1 gives a value that differs from the old one whatever that was, as the cast wraps
    // FFh to 0; otherwise an ignored store could not be told from a done one.
    PokeByte(0xC000, 0x1000, static_cast<uint8_t>(before + 1));
    EXPECT_EQ(pc.ByteAt(0xC000, 0x1000), before);
    EXPECT_EQ(pc.Log().size(), 1u);
}

TEST_F(Log, TestSetUpIsNotLogged) {
    pc.SetModeForTest(7);
    pc.LoadRomFontForTest(14);
    pc.SetCellAt(0, 0, {'a', 7});
    pc.SetByteAt(0xB000, 2, 'b');
    pc.SetDac(1, {1, 1, 1});
    pc.SetPaletteRegister(1, 2);
    pc.PushKey(0x1E61);
    EXPECT_TRUE(pc.Log().empty());
}

}  // namespace

namespace {

TEST_F(Log, KeepsNothingWhenToldNotToUntilTheNextPowerOn) {
    pc.KeepLog(false);
    Registers regs{0x0941, 0x001E, 0x0003, 0x0000, 0, 0, 0};
    CallVideoBios(regs);
    WritePort(0x43, 0xB6);
    ReadPort(0x61);
    PokeByte(0xB800, 0x10, 'Z');
    EXPECT_TRUE(pc.Log().empty());
    // The calls still did their work.
    EXPECT_EQ(pc.CellAt(0, 0).character, 'A');
    EXPECT_EQ(pc.PitChannel2Control(), 0xB6);

    pc.PowerOn();
    // The write that left no trace above is now the single event, so power-on turns the log back
    // on and logs nothing itself.
    WritePort(0x43, 0xB6);
    EXPECT_EQ(pc.Log().size(), 1u);
}

}  // namespace
