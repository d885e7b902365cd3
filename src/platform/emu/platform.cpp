// SPDX-License-Identifier: MIT
// The functions of platform.h on the emulated PC Pc(). Each first runs the handler of a pending
// division error, then logs what the program asked of the machine and does it. A pending
// Ctrl-Break is taken only in the DOS calls in which DOS looks for one.
#include <stdexcept>

#include "platform/emu/machine_state.h"

using emu::Machine;
using emu::Pc;

namespace {

Machine::State& Enter() {
    Machine::State& state = Pc().state();
    if (state.platformCallWatcher != nullptr) state.platformCallWatcher();
    emu::DeliverDivisionError(state);
    return state;
}

// DOS looks for Ctrl-Break in its character functions and in I/O on the console; the emulated
// DOS's handles 0-2 are the console.
constexpr uint16_t kLastConsoleHandle = 2;

// The DOS calls are logged as int 21h with the registers DOS would get.
void LogDosCall(Machine::State& state, uint16_t ax, uint16_t bx = 0, uint16_t cx = 0) {
    Registers regs{};
    regs.ax = ax;
    regs.bx = bx;
    regs.cx = cx;
    state.LogInterrupt(0x21, regs);
}

bool IsTickCount(uint16_t segment, uint16_t offset) {
    return Machine::State::Linear(segment, offset) == emu::kTickCountAddress;
}

// The video memory of every mode, A000h to BFFFh.
bool IsVideoMemory(uint16_t segment, uint16_t offset) {
    const uint32_t linear = Machine::State::Linear(segment, offset);
    return linear >= 0xA0000 && linear < 0xC0000;
}

// The VGA's attribute controller and DAC ports, 3C0h to 3C9h.
bool IsPalettePort(uint16_t port) { return port >= 0x3C0 && port <= 0x3C9; }

// The timer's channel 2 and the system control port, which sound the speaker.
bool IsSpeakerPort(uint16_t port) { return port == 0x42 || port == 0x43 || port == 0x61; }

void TellScreenChanged(Machine::State& state, bool cleared) {
    if (state.observer != nullptr) state.observer->ScreenChanged(cleared);
}

void TellPaletteChanged(Machine::State& state) {
    if (state.observer != nullptr) state.observer->PaletteChanged();
}

// After a video BIOS call: function 00h sets the mode's colours and clears, function 10h works on
// the palette and the blink setting, the others may move the cursor or change cells.
void TellVideoBiosCall(Machine::State& state, uint8_t function) {
    if (function == 0x00 || function == 0x10) TellPaletteChanged(state);
    if (function != 0x10) TellScreenChanged(state, state.screenBlanked);
}

}  // namespace

void CallVideoBios(Registers& regs) {
    Machine::State& state = Enter();
    state.LogInterrupt(0x10, regs);
    state.screenBlanked = false;
    emu::RunVideoBios(state, regs);
    TellVideoBiosCall(state, HighByte(regs.ax));
}

void CallKeyboardBios(Registers& regs) {
    Machine::State& state = Enter();
    state.LogInterrupt(0x16, regs);
    const uint8_t function = HighByte(regs.ax);
    if (state.keyboardFeed != nullptr) state.keyboardFeed->KeysAsked(Pc());
    if (state.observer != nullptr && (function == 0x00 || function == 0x10)) {
        state.observer->Waiting();
    }
    emu::RunKeyboardBios(state, regs);
}

uint8_t PeekByte(uint16_t segment, uint16_t offset) {
    Machine::State& state = Enter();
    if (!state.IsHostBuffer(segment) && IsTickCount(segment, offset)) {
        return LowByte(static_cast<uint16_t>(state.ReadTicksByProgram()));
    }
    return state.ReadByte(segment, offset);
}

uint16_t PeekWord(uint16_t segment, uint16_t offset) {
    Machine::State& state = Enter();
    if (!state.IsHostBuffer(segment) && IsTickCount(segment, offset)) {
        return static_cast<uint16_t>(state.ReadTicksByProgram());
    }
    return state.ReadWord(segment, offset);
}

// Stores into the ROM (C0000h up) are logged but change nothing.
void PokeByte(uint16_t segment, uint16_t offset, uint8_t value) {
    Machine::State& state = Enter();
    state.LogStore(segment, offset, value, 1);
    if (state.IsHostBuffer(segment) || Machine::State::Linear(segment, offset) < emu::kRomStart) {
        state.WriteByte(segment, offset, value);
    }
    if (!state.IsHostBuffer(segment) && IsVideoMemory(segment, offset)) {
        TellScreenChanged(state, false);
    }
}

void PokeWord(uint16_t segment, uint16_t offset, uint16_t value) {
    Machine::State& state = Enter();
    state.LogStore(segment, offset, value, 2);
    const uint16_t next = static_cast<uint16_t>(offset + 1);
    const bool host = state.IsHostBuffer(segment);
    if (host || Machine::State::Linear(segment, offset) < emu::kRomStart) {
        state.WriteByte(segment, offset, LowByte(value));
    }
    if (host || Machine::State::Linear(segment, next) < emu::kRomStart) {
        state.WriteByte(segment, next, HighByte(value));
    }
    if (!host && (IsVideoMemory(segment, offset) || IsVideoMemory(segment, next))) {
        TellScreenChanged(state, false);
    }
}

uint8_t ReadPort(uint16_t port) {
    Machine::State& state = Enter();
    const uint8_t value = emu::ReadTimerPort(state, port);
    state.LogPort(emu::EventKind::PortRead, port, value);
    return value;
}

void WritePort(uint16_t port, uint8_t value) {
    Machine::State& state = Enter();
    state.LogPort(emu::EventKind::PortWrite, port, value);
    emu::WriteTimerPort(state, port, value);
    if (IsPalettePort(port)) TellPaletteChanged(state);
    if (IsSpeakerPort(port) && state.observer != nullptr) state.observer->SpeakerChanged();
}

// Each buffer gets a segment of its own in a range nothing else uses, with the buffer at
// offset 0; the same buffer keeps its segment for the whole run.
FarAddress AddressOf(const void* programData) {
    Machine::State& state = Enter();
    uint8_t* buffer = static_cast<uint8_t*>(const_cast<void*>(programData));
    for (size_t i = 0; i < state.hostBuffers.size(); ++i) {
        if (state.hostBuffers[i] == buffer) {
            return {0, static_cast<uint16_t>(emu::kHostBufferSegmentBase + i)};
        }
    }
    if (state.hostBuffers.size() >= emu::kHostBufferSegmentCount) {
        throw std::logic_error("AddressOf: more program buffers than the emulated PC can map");
    }
    state.hostBuffers.push_back(buffer);
    return {0, static_cast<uint16_t>(emu::kHostBufferSegmentBase + state.hostBuffers.size() - 1)};
}

uint16_t ProgramSegment() {
    Enter();
    return emu::kPspSegment;
}

uint16_t CodeSegment() {
    Enter();
    return emu::kPspSegment;
}

uint8_t DosMajorVersion() {
    Machine::State& state = Enter();
    LogDosCall(state, 0x3000);
    return state.dosMajor;
}

void InstallProcessHandlers(DivisionErrorHandler onDivisionError, CtrlBreakHandler onCtrlBreak) {
    emu::InstallHandlers(Enter(), onDivisionError, onCtrlBreak);
}

void RemoveProcessHandlers() { emu::RemoveHandlers(Enter()); }

void CheckCtrlBreak() {
    Machine::State& state = Enter();
    LogDosCall(state, 0x0B00);
    emu::DeliverCtrlBreak(state);
}

uint16_t WriteHandle(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    Machine::State& state = Enter();
    LogDosCall(state, 0x4000, handle, count);
    if (handle <= kLastConsoleHandle) emu::DeliverCtrlBreak(state);
    const uint16_t error = emu::WriteToHandle(state, handle, data, count, written);
    if (written > 0) TellScreenChanged(state, false);
    return error;
}

uint16_t ReadHandle(uint16_t handle, uint8_t* /*data*/, uint16_t capacity, uint16_t& read) {
    Machine::State& state = Enter();
    LogDosCall(state, 0x3F00, handle, capacity);
    if (handle <= kLastConsoleHandle) emu::DeliverCtrlBreak(state);
    return emu::ReadFromHandle(handle, read);
}

void EndProcess(uint8_t exitCode) {
    Machine::State& state = Enter();
    LogDosCall(state, static_cast<uint16_t>(0x4C00 | exitCode));
    throw emu::ProcessEnd{exitCode};
}
