// SPDX-License-Identifier: MIT
// The emulated PC's state and the internal entry points of its parts (memory, video BIOS,
// keyboard BIOS, timer and speaker, DOS process). Only the files of platform/emu include this.
#pragma once

#include <stdint.h>

#include <array>
#include <atomic>
#include <chrono>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/emu/machine.h"
#include "platform/emu/pc_memory.h"

namespace emu {

// Fixed places in the 1 MiB address space.
constexpr uint32_t kMemorySize = 0x100000;
constexpr uint32_t kTickCountAddress = 0x46C;  // 0040h:006Ch, a dword
constexpr uint32_t kRomStart = 0xC0000;        // the program cannot store from here up
constexpr uint16_t kVideoBiosSegment = 0xC000;
constexpr uint16_t kSystemBiosSegment = 0xF000;
constexpr uint16_t kPspSegment = 0x1000;
constexpr uint16_t kEnvironmentSegment = 0x0F00;
// The program's own buffers (AddressOf) get one segment each from here on.
constexpr uint16_t kHostBufferSegmentBase = 0xE000;
constexpr uint16_t kHostBufferSegmentCount = 0x1000;

// BIOS data area offsets (segment 0040h).
namespace bda {
constexpr uint16_t kEquipment = 0x10;
constexpr uint16_t kKeyboardHead = 0x1A;  // offsets from 0040h:0000h into the buffer
constexpr uint16_t kKeyboardTail = 0x1C;
constexpr uint16_t kKeyboardBuffer = 0x1E;
constexpr uint16_t kMemoryKiB = 0x13;
constexpr uint16_t kMode = 0x49;
constexpr uint16_t kColumns = 0x4A;
constexpr uint16_t kPageSize = 0x4C;
constexpr uint16_t kPageOffset = 0x4E;
constexpr uint16_t kCursorPositions = 0x50;
constexpr uint16_t kCursorShape = 0x60;
constexpr uint16_t kActivePage = 0x62;
constexpr uint16_t kCrtcPort = 0x63;
constexpr uint16_t kModeControl = 0x65;
constexpr uint16_t kColourSelect = 0x66;
constexpr uint16_t kKeyboardBufferStart = 0x80;
constexpr uint16_t kKeyboardBufferEnd = 0x82;
constexpr uint16_t kRowsMinusOne = 0x84;
constexpr uint16_t kCharacterHeight = 0x85;
constexpr uint16_t kVideoControl = 0x87;   // bit 7: the last mode set kept the screen
constexpr uint16_t kVideoSwitches = 0x88;  // adapter switch settings (low nibble)
constexpr uint16_t kVgaFlags = 0x89;       // VGA active, scan lines of the next text mode set
constexpr uint8_t kVgaFlags400Lines = 0x10;
constexpr uint8_t kVgaFlags200Lines = 0x80;  // neither bit: 350 lines
constexpr uint8_t kVgaFlagsKeepPalette = 0x08;  // mode sets leave palette registers and DAC
constexpr uint16_t kDisplayCombinationIndex = 0x8A;
constexpr uint8_t kModeControlBlink = 0x20;
}  // namespace bda

// Attribute controller mode register, bit 3: attribute bit 7 blinks instead of giving bright
// backgrounds.
constexpr uint8_t kAttributeModeBlink = 0x08;

constexpr uint8_t kFontBlocks = 8;
constexpr uint16_t kFontBytesPerCharacter = 32;  // the character generator's slot per glyph

struct Machine::State {
    // --- Memory --------------------------------------------------------------------------
    PcMemory memory{kMemorySize};
    std::vector<uint8_t*> hostBuffers;  // index i lives at segment kHostBufferSegmentBase + i

    // The byte at segment:offset as the BIOS reaches it: a registered program buffer or the
    // 1 MiB array (the tick count bytes are not kept in the array: see Ticks below).
    bool IsHostBuffer(uint16_t segment) const;
    uint8_t& At(uint16_t segment, uint16_t offset);
    static uint32_t Linear(uint16_t segment, uint16_t offset);
    // Reads and writes of a byte or word that keep the tick count in step with the clock.
    uint8_t ReadByte(uint16_t segment, uint16_t offset) const;
    void WriteByte(uint16_t segment, uint16_t offset, uint8_t value);
    uint16_t ReadWord(uint16_t segment, uint16_t offset) const;
    void WriteWord(uint16_t segment, uint16_t offset, uint16_t value);
    uint8_t Bda(uint16_t offset) const { return memory[0x400 + offset]; }
    uint16_t BdaWord(uint16_t offset) const {
        return static_cast<uint16_t>(memory[0x400 + offset] | (memory[0x401 + offset] << 8));
    }
    void SetBda(uint16_t offset, uint8_t value) { memory[0x400 + offset] = value; }
    void SetBdaWord(uint16_t offset, uint16_t value) {
        memory[0x400 + offset] = LowByte(value);
        memory[0x401 + offset] = HighByte(value);
    }
    void SetVector(uint8_t vector, FarAddress address);
    FarAddress Vector(uint8_t vector) const;

    // --- Video -----------------------------------------------------------------------------
    std::array<uint8_t, 17> paletteRegisters{};  // 16 palette registers, then overscan
    uint8_t attributeMode = 0;                   // attribute controller mode control register
    uint8_t colourSelect = 0;                    // attribute controller colour select register
    uint8_t colourPlaneEnable = 0x0F;            // attribute controller register 12h
    uint8_t horizontalPanning = 0;               // attribute controller register 13h
    uint8_t pelMask = 0xFF;                      // DAC pixel mask (port 3C6h)
    uint16_t textScanLines = 400;  // scan lines the CRT controller shows in the text mode set
    std::array<Rgb, 256> dac{};
    std::array<uint8_t, kFontBlocks * 256 * kFontBytesPerCharacter> characterGenerator{};
    FontLoad loadedFont{};
    std::vector<Cell> graphicsGrid;  // characters the BIOS drew in a graphics mode
    bool screenBlanked = false;  // the last BIOS call blanked the whole screen, for the observer
    std::vector<std::vector<Cell>> removedRows;  // see Machine::RemovedRows
    size_t rowsScrolledOff = 0;                  // see Machine::RowsScrolledOff

    // How many rows of the active page, from the top, are in use: down to the cursor's row (that
    // row only when the cursor is past its first column), and further down to the last row that
    // holds anything but blanks in attribute 07h. The second rule matters because the BIOS
    // cursor may lag behind a program that stores into video memory itself.
    unsigned RowsInUse() const;
    // Appends the first count rows of the active page to removedRows.
    void KeepRemovedRows(unsigned count);

    bool GraphicsMode() const;
    uint8_t Columns() const { return Bda(bda::kColumns); }
    uint8_t Rows() const { return static_cast<uint8_t>(Bda(bda::kRowsMinusOne) + 1); }
    Cell ReadCell(uint8_t page, unsigned column, unsigned row) const;
    void WriteCell(uint8_t page, unsigned column, unsigned row, Cell cell);
    // Where a text mode keeps a cell: the address of its character, its attribute after it.
    uint32_t TextCellAddress(uint8_t page, unsigned column, unsigned row) const;
    // The cursor position of a page (0-7): row high, column low.
    uint16_t CursorPosition(uint8_t page) const {
        return BdaWord(static_cast<uint16_t>(bda::kCursorPositions + 2 * (page & 7)));
    }

    // --- Timer, speaker, keyboard -----------------------------------------------------------
    bool realTime = false;
    uint64_t virtualEighths = 0;  // virtual clock, in eighths of a tick
    uint32_t tickBase = 0;        // count at the moment the clock below started
    std::chrono::steady_clock::time_point realStart;
    uint32_t sameTickReads = 0;  // reads in a row, in real time, that saw lastTickRead again
    uint32_t lastTickRead = 0;
    // The count at the last key check that found no key, in real time: a second one in the
    // same tick waits for the next.
    std::optional<uint32_t> idleCheckTick;
    uint8_t pitControl = 0;     // last control word for channel 2
    uint16_t pitCount = 0;      // last count loaded into channel 2
    bool pitHighByteNext = false;
    uint8_t pitLowByte = 0;
    bool pitReadHighNext = false;
    uint8_t systemControl = 0;  // port 61h
    // Keys typed but not yet in the BIOS keyboard buffer (0040h:001Eh, 15 keys), which takes
    // them as reads make room, as the keyboard interrupt would.
    std::deque<uint16_t> typedKeys;

    uint32_t Ticks() const;       // the count now
    void SetTicks(uint32_t count);
    uint32_t ReadTicksByProgram();  // a program read of 006Ch: advances or waits for the clock
    // When a key check that found no key is to stop waiting for one: now, or in real time at
    // the next tick when it is the second such check in the tick (a program polling in a loop).
    KeyboardFeed::Clock::time_point IdleCheckUntil();

    // --- DOS process -------------------------------------------------------------------------
    std::string commandTail;
    std::string programPath;
    uint8_t dosMajor = 5;
    std::string dosOutput;
    uint16_t failWritesWith = 0;
    DivisionErrorHandler onDivisionError = nullptr;
    CtrlBreakHandler onCtrlBreak = nullptr;
    bool handlersInstalled = false;
    std::array<FarAddress, 3> savedVectors{};  // 00h, 23h, 24h
    std::atomic<bool> ctrlBreakPending{false};  // set from a signal handler
    std::atomic<uint32_t> ctrlBreakPresses{0};  // every press since the machine was made
    static_assert(std::atomic<bool>::is_always_lock_free);
    bool divisionErrorPending = false;
    uint16_t divisionFaultOffset = 0;
    void (*platformCallWatcher)() = nullptr;

    // --- Observer --------------------------------------------------------------------------
    MachineObserver* observer = nullptr;
    KeyboardFeed* keyboardFeed = nullptr;
    bool keepLog = true;

    // --- Log -------------------------------------------------------------------------------
    std::vector<Event> log;
    void LogInterrupt(uint8_t vector, const Registers& regs);
    void LogPort(EventKind kind, uint16_t port, uint8_t value);
    void LogStore(uint16_t segment, uint16_t offset, uint16_t value, uint8_t width);
};

// The parts of the machine; each does one BIOS's or device's work on the state, unlogged.
void RunVideoBios(Machine::State& state, Registers& regs);
void SetVideoMode(Machine::State& state, uint8_t modeAndFlags);
// 12h BL = 30h: AL = 0, 1 or 2 selects 200, 350 or 400 scan lines for the text modes set from
// then on.
void SelectScanLines(Machine::State& state, Registers& regs);
// 12h BL = 31h: AL = 0 has mode sets load their palette registers and DAC, AL = 1 leaves them.
void SetPaletteLoading(Machine::State& state, Registers& regs);
// 12h BL = 32h: AL = 0 turns the processor's access to video memory on, AL = 1 off. Answered
// (AL = 12h); the emulated video memory stays reachable either way.
void SwitchVideoAccess(Registers& regs);
bool IsGraphicsMode(uint8_t mode);
void RunPaletteFunction(Machine::State& state, Registers& regs);  // AH = 10h
// The adapter's description of itself: 0Fh, 12h BL = 10h, 1Ah.
void GetVideoMode(const Machine::State& state, Registers& regs);
void GetEgaInformation(const Machine::State& state, Registers& regs);
void RunDisplayCombination(Registers& regs);
// Bytes a text page takes, as the BIOS rounds it (to whole 256-byte blocks).
uint16_t TextPageSize(uint8_t columns, uint8_t rows);
void LoadRomFont(Machine::State& state, uint8_t height, uint8_t block, bool recalculate);
// Points int 43h, the font of the characters the BIOS draws in graphics modes, at a ROM font.
void PointGraphicsFont(Machine::State& state, uint8_t height);
// The lowest character whose glyph in the graphics font matches that of character, as a read
// of the pixels finds it.
uint8_t CharacterShownInGraphics(const Machine::State& state, uint8_t character);
void RunFontFunction(Machine::State& state, Registers& regs);  // AH = 11h
void ResetVideoRom(Machine::State& state);  // the ROM signature and fonts, at power-on
void RunKeyboardBios(Machine::State& state, Registers& regs);
void ResetKeyboard(Machine::State& state);  // an empty buffer at 0040h:001Eh, nothing typed
// The timer's and speaker's ports (42h, 43h, 61h) are the machine's only ports: others read FFh
// and ignore writes.
uint8_t ReadTimerPort(Machine::State& state, uint16_t port);
void WriteTimerPort(Machine::State& state, uint16_t port, uint8_t value);
void ResetTimerAndSpeaker(Machine::State& state);
void ResetDosProcess(Machine::State& state);
void InstallHandlers(Machine::State& state, DivisionErrorHandler onDivisionError,
                     CtrlBreakHandler onCtrlBreak);
void RemoveHandlers(Machine::State& state);
uint16_t WriteToHandle(Machine::State& state, uint16_t handle, const uint8_t* data,
                       uint16_t count, uint16_t& written);
uint16_t ReadFromHandle(uint16_t handle, uint16_t& read);
// Runs the handler of a pending division error, as the start of every platform call does.
void DeliverDivisionError(Machine::State& state);
// Runs the handler of a pending Ctrl-Break, as the DOS calls in which DOS looks for one do.
void DeliverCtrlBreak(Machine::State& state);
// Draws text the way DOS shows what a program writes to the console (CR, LF, BS, BEL).
void WriteTeletype(Machine::State& state, uint8_t character);

}  // namespace emu
