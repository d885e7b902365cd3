// SPDX-License-Identifier: MIT
// The emulated PC: a VGA-compatible PC with a video BIOS, keyboard BIOS, timer, speaker ports and
// the DOS process services, complete for everything textpal and its console use.
//
// The platform functions of platform.h act on the one machine returned by Pc(). Tests and the
// host program set it up (PowerOn, command tail, keys, time), run the program with RunProgram,
// and read back its screen, palette, DAC, BIOS data area and the log of every interrupt call,
// port access and memory store the program made.
#pragma once

#include <stdint.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace emu {

enum class EventKind : uint8_t {
    Interrupt,    // vector, regs = registers on entry
    PortRead,     // port, value = what was read
    PortWrite,    // port, value
    MemoryWrite,  // segment, offset, value, width (1 or 2): a store by the program
};

struct Event {
    EventKind kind;
    uint8_t vector;
    Registers regs;
    uint16_t port;
    uint16_t segment;
    uint16_t offset;
    uint16_t value;
    uint8_t width;
};

struct Rgb {
    uint8_t red, green, blue;  // 6-bit DAC values
    bool operator==(const Rgb&) const = default;
};

// A cell as the screen shows it: character code and attribute.
struct Cell {
    uint8_t character;
    uint8_t attribute;
    bool operator==(const Cell&) const = default;
};

// Light grey on black: the attribute of a cleared screen and of DOS's own output.
constexpr uint8_t kPlainAttribute = 0x07;

// A character that shows nothing: a blank or a NUL.
constexpr bool IsBlankCharacter(uint8_t character) {
    return character == 0x20 || character == 0x00;
}

// A cell as a cleared screen leaves it: nothing shown, in light grey on black.
constexpr bool IsPlainBlank(Cell cell) {
    return IsBlankCharacter(cell.character) && cell.attribute == kPlainAttribute;
}

// How many rows from the top a cursor position (row high, column low) has used: down to its
// row, that row only when the cursor is past its first column.
constexpr unsigned RowsDownToCursor(uint16_t cursor) {
    return HighByte(cursor) + (LowByte(cursor) != 0 ? 1u : 0u);
}

// The program's end as the emulated DOS saw it.
struct ProcessEnd {
    uint8_t exitCode;
};

// A font load as the video BIOS carried it out: into which character generator block, from
// where, and the character height it brought.
enum class FontKind : uint8_t { Rom8x8, Rom8x14, Rom8x16, User };
struct FontLoad {
    FontKind kind;
    uint8_t block;
    uint8_t height;          // bytes per character
    uint16_t firstCharacter;
    uint16_t count;          // characters loaded
    FarAddress source;       // where the glyphs were read
};

// Told by the machine after each platform call of the program that may have changed what the
// screen shows, so that the host can show it elsewhere as it happens. The machine calls it in
// the middle of the program's run: it may read the machine but not call the platform.
class MachineObserver {
public:
    // The palette registers, the DAC or the blink setting may differ.
    virtual void PaletteChanged() = 0;
    // Cells or the cursor may differ; cleared when the call blanked the whole screen (a scroll
    // of the whole screen by its height or more, a mode set that clears).
    virtual void ScreenChanged(bool cleared) = 0;
    // The program is about to wait: for the next timer tick (real time) or for a key. What it
    // has shown so far should be seen before it waits.
    virtual void Waiting() {}
    // The speaker may have started, stopped or changed its pitch (ports 42h, 43h, 61h).
    virtual void SpeakerChanged() {}

protected:
    ~MachineObserver() = default;
};

class Machine;

// Where keys come from besides PushKey: the host's terminal. The keyboard BIOS asks it before
// it looks into its buffer, so that the program sees the keys as they are typed.
class KeyboardFeed {
public:
    using Clock = std::chrono::steady_clock;
    // How long TypeKeys may wait: not at all (a check takes what has come), or until a key (a
    // read found the buffer empty).
    static constexpr Clock::time_point kNoWait{};
    static constexpr Clock::time_point kUntilAKey = Clock::time_point::max();

    // Types what has come (PushKey, and PressCtrlBreak with the key word 0000h that a PC BIOS
    // puts in the buffer for Ctrl-Break), waiting for it until until at the latest: with
    // kUntilAKey it returns only once it has typed a key. A check that finds nothing again in
    // the same timer tick (a program polling in a loop, real time only) waits until the next
    // tick: the program sleeps rather than spins, and a key typed meanwhile ends the wait.
    virtual void TypeKeys(Machine& pc, Clock::time_point until) = 0;
    // The program calls the keyboard BIOS: before the screen is brought up to date for it, a
    // feed that changes its terminal for keys does so, so that no key typed once the screen
    // shows is read the terminal's line-mode way.
    virtual void KeysAsked(Machine& /*pc*/) {}
    // The program has ended (RunProgram returns): a feed that changed its terminal for the
    // program puts it back.
    virtual void ProgramEnded() = 0;

protected:
    ~KeyboardFeed() = default;
};

class Machine {
public:
    Machine();  // powered on
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    // Power-on state, as DOSBox shows it after CLS in mode 3: 80x25, character height 16,
    // cursor shape 0607h at 0,0, page 0, mode control 29h (blink on), palette registers
    // 00 01 02 03 04 05 14 07 38 39 3A 3B 3C 3D 3E 3F, overscan 0, DAC 0-63 the standard
    // 64-colour set, 64-255 zero, screen blank in attribute 07h; empty log and key queue,
    // virtual time at tick 0, DOS 5.0, command tail empty, program path "C:\TEXTPAL.COM".
    void PowerOn();

    // --- Video state -----------------------------------------------------------------------
    uint8_t VideoMode() const;           // BIOS data area 0049h
    uint8_t Columns() const;             // 004Ah
    uint8_t Rows() const;                // 0084h + 1
    uint8_t CharacterHeight() const;     // 0085h
    uint8_t ActivePage() const;          // 0062h
    uint16_t CursorPosition(uint8_t page) const;  // 0050h + 2 * page: column low, row high
    uint16_t CursorShape() const;        // 0060h: start line high, end line low
    bool BlinkEnabled() const;           // attribute controller mode bit 3 (0065h bit 5 mirrors)
    uint8_t PaletteRegister(uint8_t index) const;  // 0..15 palette, 16 overscan
    Rgb Dac(uint8_t entry) const;
    void SetDac(uint8_t entry, Rgb colour);        // test set-up, not logged
    void SetPaletteRegister(uint8_t index, uint8_t value);  // test set-up, not logged

    // The character and attribute at a cell of a page; in a graphics mode, the character grid
    // that the BIOS keeps for the characters it drew.
    Cell CellAt(uint8_t column, uint8_t row, uint8_t page = 0) const;
    void SetCellAt(uint8_t column, uint8_t row, Cell cell, uint8_t page = 0);  // not logged
    // One row of the active page as text (characters only), trailing blanks kept.
    std::string RowText(uint8_t row) const;

    // Rows that left the screen, oldest first, so that the host can show everything a run
    // showed: the rows a scroll up moves off the top of a whole-width window at row 0, and the
    // rows in use (down to the cursor's row or the last row that is not blank) that a clear
    // blanks: a scroll either way of such a window with a count of 0 or at least its height
    // (only its own rows), or a mode set that clears the screen.
    const std::vector<std::vector<Cell>>& RemovedRows() const;
    // How many rows a scroll up has moved off the top of a whole-width window at row 0 since
    // power-on (rows a clear blanks do not count): what a terminal showing the screen scrolls by.
    size_t RowsScrolledOff() const;

    // Sets a mode directly, as int 10h AH=00h would, for test set-up (not logged).
    void SetModeForTest(uint8_t mode);
    // Loads a ROM font directly (8, 14 or 16 scan lines), for test set-up (not logged).
    void LoadRomFontForTest(uint8_t height);

    // The last font loaded into a character generator block (a mode set loads the mode's ROM
    // font into block 0), and one scan line of a glyph in the character generator.
    FontLoad LoadedFont() const;
    uint8_t FontByte(uint8_t block, uint8_t character, uint8_t scanLine) const;

    // Memory as the program sees it, for set-up and inspection (not logged).
    uint8_t ByteAt(uint16_t segment, uint16_t offset) const;
    uint16_t WordAt(uint16_t segment, uint16_t offset) const;
    void SetByteAt(uint16_t segment, uint16_t offset, uint8_t value);
    void SetWordAt(uint16_t segment, uint16_t offset, uint16_t value);

    // --- Timer, speaker, keyboard ----------------------------------------------------------
    // Virtual time: every read of the tick count word at 0040h:006Ch advances the clock by one
    // eighth of a tick, so a tick edge comes every 8 reads. Real time (the host program): the
    // count follows a monotonic clock at 18.2 Hz, and a read that sees the same count as the
    // read before it sleeps until the next tick instead of spinning; so does a key check that
    // finds no key for the second time in one tick (see KeyboardFeed).
    void UseRealTime(bool real);
    uint32_t Ticks() const;                // the count now, without advancing it
    uint16_t PitChannel2Count() const;     // last count loaded into channel 2 (0 means 65536)
    uint8_t PitChannel2Control() const;    // last control word written to 43h for channel 2
    uint8_t SystemControlPort() const;     // port 61h
    bool SpeakerSounding() const;          // bits 0 and 1 of 61h both set
    uint32_t ToneFrequencyMilliHz() const; // 1193180000 / count, 0 when silent

    // Keystrokes for int 16h: scan code high, character code low.
    void PushKey(uint16_t key);
    size_t KeysWaiting() const;
    // The feed the keyboard BIOS asks for keys (nullptr: none, a read with no key waiting is an
    // error of the test). PowerOn keeps it.
    void SetKeyboardFeed(KeyboardFeed* feed);

    // --- DOS process -----------------------------------------------------------------------
    void SetCommandTail(const std::string& tail);  // at most 127 characters are stored
    void SetProgramPath(const std::string& dosPath);
    void SetDosMajorVersion(uint8_t major);        // below 3: no program path after the env
    uint16_t InterruptVectorOffset(uint8_t vector) const;
    uint16_t InterruptVectorSegment(uint8_t vector) const;
    // Ctrl-Break: the installed Ctrl-Break handler runs in the next DOS call in which DOS looks
    // for one (the Ctrl-Break check, int 21h 0Bh, and reads and writes of the console handles
    // 0-2), as DOS does with BREAK off; with no handler installed the press waits for one.
    // Safe to call from a signal handler.
    void PressCtrlBreak();
    // How many times Ctrl-Break has been pressed since the machine was made (signal-safe to
    // count), so that a keyboard feed can put the BIOS's Ctrl-Break key word into the buffer.
    uint32_t CtrlBreakPresses() const;
    // Calls watcher at the start of every platform call until PowerOn or a watcher of nullptr,
    // so that a test can look at the program's memory between its calls.
    void WatchPlatformCalls(void (*watcher)());
    // Division error: at the next platform call the installed division-error handler runs,
    // told that the fault happened at faultOffset.
    static constexpr uint16_t kDefaultFaultOffset = 0x0150;
    void RaiseDivisionError(uint16_t faultOffset = kDefaultFaultOffset);
    // What the program wrote to the DOS console handles (0-2) in this run, as bytes; DOS also
    // draws it on the screen at the cursor, as the console does.
    const std::string& DosOutput() const;
    // Makes writes to a DOS handle fail with the given DOS error code (0: succeed).
    void FailHandleWrites(uint16_t dosError);

    // --- Observer ----------------------------------------------------------------------------
    // The observer told of the program's changes from now on (nullptr: none). PowerOn keeps it.
    void SetObserver(MachineObserver* observer);

    // --- Log ---------------------------------------------------------------------------------
    // Whether platform calls are logged: yes after PowerOn; the host program, which runs
    // programs that may poll for ever, keeps no log.
    void KeepLog(bool keep);
    const std::vector<Event>& Log() const;
    void ClearLog();
    // The registers on entry of the interrupt calls of one vector, in the order made. The DOS
    // services of platform.h appear as int 21h (0Bh Ctrl-Break check, 30h version, 3Fh read,
    // 40h write, 4Ch end).
    std::vector<Registers> InterruptCalls(uint8_t vector) const;
    size_t CountVideoCalls(uint8_t ah) const;                 // int 10h calls with that AH
    size_t CountVideoCallsAx(uint16_t ax) const;              // int 10h calls with that AX
    size_t CountVideoMemoryStores() const;                    // stores into A000h..BFFFh

    // Implementation state lives behind this pointer so that the header stays small.
    struct State;
    State& state();
    const State& state() const;

private:
    std::unique_ptr<State> state_;
};

// The machine that the platform functions act on.
Machine& Pc();

// Starts the program on Pc() with a command tail, as DOS would load a .COM: builds the PSP
// (command tail at 80h, environment segment at 2Ch with the program path after the environment
// block), calls entry, and returns the exit code when the program ends through EndProcess. An
// entry that returns ends the program with exit code 0, as a .COM's return to the int 20h at
// PSP:0000 does. Does not power the machine on: call Pc().PowerOn() first for a fresh machine.
// What belongs to the process starts afresh (the program buffers of AddressOf, DosOutput, the
// installed handlers); the machine keeps the rest: screen, adapter, keys, time, the log, a
// pending Ctrl-Break and FailHandleWrites.
uint8_t RunProgram(void (*entry)(), const std::string& commandTail);

}  // namespace emu
