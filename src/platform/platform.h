// SPDX-License-Identifier: MIT
// The one interface between textpal and the machine it runs on.
//
// It speaks the PC's own terms: registers in and out of a BIOS interrupt, bytes and words at a
// segment:offset, I/O ports, and the few DOS process services the runtime needs. The program
// above it is the same on real DOS (platform/dos) and on the emulated PC (platform/emu); the
// implementation is chosen at link time.
#pragma once

#include <stdint.h>

// Registers handed to and returned by a BIOS interrupt.
struct Registers {
    uint16_t ax;
    uint16_t bx;
    uint16_t cx;
    uint16_t dx;
    uint16_t bp;
    uint16_t es;
    uint16_t flags;
};

constexpr uint16_t kCarryFlag = 0x0001;
constexpr uint16_t kZeroFlag = 0x0040;

constexpr uint8_t LowByte(uint16_t word) { return static_cast<uint8_t>(word & 0xFF); }
constexpr uint8_t HighByte(uint16_t word) { return static_cast<uint8_t>(word >> 8); }
constexpr uint16_t MakeWord(uint8_t high, uint8_t low) {
    return static_cast<uint16_t>((high << 8) | low);
}

// A real-mode address.
struct FarAddress {
    uint16_t offset;
    uint16_t segment;
};

// Well-known segments.
constexpr uint16_t kBiosDataSegment = 0x0040;
constexpr uint16_t kColourTextSegment = 0xB800;
constexpr uint16_t kMonoTextSegment = 0xB000;

// BIOS interrupts: the registers are read on entry and updated with what the BIOS returns.
void CallVideoBios(Registers& regs);     // int 10h
void CallKeyboardBios(Registers& regs);  // int 16h

// Memory at segment:offset (BIOS data area, text video memory, PSP, environment, fonts).
uint8_t PeekByte(uint16_t segment, uint16_t offset);
uint16_t PeekWord(uint16_t segment, uint16_t offset);
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value);
void PokeWord(uint16_t segment, uint16_t offset, uint16_t value);

// I/O ports.
uint8_t ReadPort(uint16_t port);
void WritePort(uint16_t port, uint8_t value);

// The real-mode address of a buffer in the program's own memory, for a BIOS call that reads or
// fills it (ES:DX). On DOS this is DS:offset.
FarAddress AddressOf(const void* programData);

// DOS process services.
uint16_t ProgramSegment();    // segment of the program segment prefix
uint16_t CodeSegment();       // segment the program's code runs in, for run-time error places
uint8_t DosMajorVersion();    // int 21h function 30h, AL

// Handlers for division errors (int 00h) and Ctrl-Break (int 23h); the platform also takes over
// DOS critical errors (int 24h), answering "fail" so that the failing DOS call reports an error.
// RemoveProcessHandlers puts back the three vectors found by InstallProcessHandlers.
using DivisionErrorHandler = void (*)(uint16_t faultOffset);
using CtrlBreakHandler = void (*)();
void InstallProcessHandlers(DivisionErrorHandler onDivisionError, CtrlBreakHandler onCtrlBreak);
void RemoveProcessHandlers();

// DOS takes a Ctrl-Break only inside DOS calls. A program that waits without making any calls
// this once so that DOS looks for one (int 21h function 0Bh, which does whatever BREAK is set
// to); a pending Ctrl-Break runs the Ctrl-Break handler from inside the call.
void CheckCtrlBreak();

// DOS handle I/O (int 21h functions 40h and 3Fh). Each returns 0 or the DOS error code.
uint16_t WriteHandle(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written);
uint16_t ReadHandle(uint16_t handle, uint8_t* data, uint16_t capacity, uint16_t& read);

// Ends the process with an exit code (int 21h function 4Ch). On the emulated PC the end of the
// process returns control to whoever started the program.
[[noreturn]] void EndProcess(uint8_t exitCode);
