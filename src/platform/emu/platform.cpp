// The functions of platform.h on the emulated PC Pc(). Each first runs the handler of a pending
// division error or Ctrl-Break, then logs what the program asked of the machine and does it.
#include <stdexcept>

#include "platform/emu/machine_state.h"

using emu::Machine;
using emu::Pc;

namespace {

Machine::State& Enter() {
    Machine::State& state = Pc().state();
    emu::DeliverPendingRequests(state);
    return state;
}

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

}  // namespace

void CallVideoBios(Registers& regs) {
    Machine::State& state = Enter();
    state.LogInterrupt(0x10, regs);
    emu::RunVideoBios(state, regs);
}

void CallKeyboardBios(Registers& regs) {
    Machine::State& state = Enter();
    state.LogInterrupt(0x16, regs);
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

uint16_t WriteHandle(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    Machine::State& state = Enter();
    LogDosCall(state, 0x4000, handle, count);
    return emu::WriteToHandle(state, handle, data, count, written);
}

uint16_t ReadHandle(uint16_t handle, uint8_t* /*data*/, uint16_t capacity, uint16_t& read) {
    Machine::State& state = Enter();
    LogDosCall(state, 0x3F00, handle, capacity);
    return emu::ReadFromHandle(handle, read);
}

void EndProcess(uint8_t exitCode) {
    Machine::State& state = Enter();
    LogDosCall(state, static_cast<uint16_t>(0x4C00 | exitCode));
    throw emu::ProcessEnd{exitCode};
}
