// SPDX-License-Identifier: MIT
// The DOS side of the emulated PC: the program segment prefix and environment a .COM finds,
// the process's interrupt handlers, Ctrl-Break and division errors, handle I/O and the end of
// the process.
#include "platform/emu/machine_state.h"

namespace emu {

namespace {

constexpr size_t kMaxCommandTail = 127;  // the PSP's 128 bytes from 80h hold the length first
constexpr uint8_t kHandledVectors[3] = {0x00, 0x23, 0x24};
// Where the program's own handlers seem to live, as if in its code after the PSP.
constexpr uint16_t kHandlerOffsets[3] = {0x0104, 0x0108, 0x010C};
constexpr uint16_t kDosErrorInvalidHandle = 6;
const char* const kEnvironmentVariables[] = {"COMSPEC=C:\\COMMAND.COM", "PATH=C:\\DOS"};

void PutBytes(Machine::State& state, uint16_t segment, uint16_t offset, const std::string& text) {
    for (size_t i = 0; i < text.size(); ++i) {
        state.WriteByte(segment, static_cast<uint16_t>(offset + i), static_cast<uint8_t>(text[i]));
    }
}

// The PSP as DOS builds it for a .COM: int 20h at 0, the top of memory, the saved vectors
// 22h-24h, the environment segment, the int 21h entry at 50h and the command tail at 80h, which
// ends with a carriage return when there is room for one.
void BuildProgramSegmentPrefix(Machine::State& state) {
    const uint16_t psp = kPspSegment;
    for (uint16_t offset = 0; offset < 0x100; ++offset) state.WriteByte(psp, offset, 0);
    state.WriteWord(psp, 0x00, 0x20CD);
    state.WriteWord(psp, 0x02, 0xA000);
    for (uint8_t i = 0; i < 3; ++i) {
        const FarAddress vector = state.Vector(static_cast<uint8_t>(0x22 + i));
        state.WriteWord(psp, static_cast<uint16_t>(0x0A + 4 * i), vector.offset);
        state.WriteWord(psp, static_cast<uint16_t>(0x0C + 4 * i), vector.segment);
    }
    state.WriteWord(psp, 0x2C, kEnvironmentSegment);
    state.WriteWord(psp, 0x50, 0x21CD);
    state.WriteByte(psp, 0x52, 0xCB);
    const std::string& tail = state.commandTail;
    state.WriteByte(psp, 0x80, static_cast<uint8_t>(tail.size()));
    PutBytes(state, psp, 0x81, tail);
    if (tail.size() < kMaxCommandTail) {
        state.WriteByte(psp, static_cast<uint16_t>(0x81 + tail.size()), 0x0D);
    }
}

// The environment: NAME=value strings, an empty string, and from DOS 3 on the word 0001h and
// the program's zero-terminated path.
void BuildEnvironment(Machine::State& state) {
    uint16_t at = 0;
    for (const char* variable : kEnvironmentVariables) {
        const std::string text = std::string(variable) + '\0';
        PutBytes(state, kEnvironmentSegment, at, text);
        at = static_cast<uint16_t>(at + text.size());
    }
    state.WriteByte(kEnvironmentSegment, at++, 0);
    if (state.dosMajor >= 3) {
        state.WriteWord(kEnvironmentSegment, at, 0x0001);
        at = static_cast<uint16_t>(at + 2);
        PutBytes(state, kEnvironmentSegment, at, state.programPath + '\0');
    }
}

// What stays from one run to the next on the machine is the machine's; what belongs to the
// process starts afresh.
void ResetRun(Machine::State& state) {
    state.hostBuffers.clear();
    state.dosOutput.clear();
    state.onDivisionError = nullptr;
    state.onCtrlBreak = nullptr;
    state.handlersInstalled = false;
}

}  // namespace

void ResetDosProcess(Machine::State& state) {
    ResetRun(state);
    state.commandTail.clear();
    state.programPath = "C:\\TEXTPAL.COM";
    state.dosMajor = 5;
    state.failWritesWith = 0;
    state.ctrlBreakPending = false;
    state.divisionErrorPending = false;
    state.divisionFaultOffset = 0;
    state.platformCallWatcher = nullptr;
}

void DeliverDivisionError(Machine::State& state) {
    if (state.divisionErrorPending && state.onDivisionError != nullptr) {
        state.divisionErrorPending = false;
        state.onDivisionError(state.divisionFaultOffset);
    }
}

void DeliverCtrlBreak(Machine::State& state) {
    if (state.onCtrlBreak != nullptr && state.ctrlBreakPending.exchange(false)) {
        state.onCtrlBreak();
    }
}

void InstallHandlers(Machine::State& state, DivisionErrorHandler onDivisionError,
                     CtrlBreakHandler onCtrlBreak) {
    for (size_t i = 0; i < 3; ++i) {
        state.savedVectors[i] = state.Vector(kHandledVectors[i]);
        state.SetVector(kHandledVectors[i], {kHandlerOffsets[i], kPspSegment});
    }
    state.onDivisionError = onDivisionError;
    state.onCtrlBreak = onCtrlBreak;
    state.handlersInstalled = true;
}

void RemoveHandlers(Machine::State& state) {
    if (!state.handlersInstalled) return;
    for (size_t i = 0; i < 3; ++i) state.SetVector(kHandledVectors[i], state.savedVectors[i]);
    state.onDivisionError = nullptr;
    state.onCtrlBreak = nullptr;
    state.handlersInstalled = false;
}

// Handles 0-2 are the console: what is written appears on the screen as DOS shows it and is
// kept as the run's output.
uint16_t WriteToHandle(Machine::State& state, uint16_t handle, const uint8_t* data,
                       uint16_t count, uint16_t& written) {
    written = 0;
    if (state.failWritesWith != 0) return state.failWritesWith;
    if (handle > 2) return kDosErrorInvalidHandle;
    for (uint16_t i = 0; i < count; ++i) {
        state.dosOutput.push_back(static_cast<char>(data[i]));
        WriteTeletype(state, data[i]);
    }
    written = count;
    return 0;
}

// The console's input has nothing to give: a read ends at once with no bytes.
uint16_t ReadFromHandle(uint16_t handle, uint16_t& read) {
    read = 0;
    return handle > 2 ? kDosErrorInvalidHandle : 0;
}

void Machine::SetCommandTail(const std::string& tail) {
    state_->commandTail = tail.substr(0, kMaxCommandTail);
}

void Machine::SetProgramPath(const std::string& dosPath) { state_->programPath = dosPath; }
void Machine::SetDosMajorVersion(uint8_t major) { state_->dosMajor = major; }

uint16_t Machine::InterruptVectorOffset(uint8_t vector) const {
    return state_->Vector(vector).offset;
}

uint16_t Machine::InterruptVectorSegment(uint8_t vector) const {
    return state_->Vector(vector).segment;
}

void Machine::PressCtrlBreak() {
    state_->ctrlBreakPending.store(true);
    state_->ctrlBreakPresses.fetch_add(1);
}

uint32_t Machine::CtrlBreakPresses() const { return state_->ctrlBreakPresses.load(); }

void Machine::WatchPlatformCalls(void (*watcher)()) { state_->platformCallWatcher = watcher; }

void Machine::RaiseDivisionError(uint16_t faultOffset) {
    state_->divisionErrorPending = true;
    state_->divisionFaultOffset = faultOffset;
}

const std::string& Machine::DosOutput() const { return state_->dosOutput; }
void Machine::FailHandleWrites(uint16_t dosError) { state_->failWritesWith = dosError; }

// A .COM that returns from its entry lands on the int 20h at PSP:0000, which ends it with exit
// code 0; so does an entry that returns here.
uint8_t RunProgram(void (*entry)(), const std::string& commandTail) {
    Machine::State& state = Pc().state();
    ResetRun(state);
    Pc().SetCommandTail(commandTail);
    BuildEnvironment(state);
    BuildProgramSegmentPrefix(state);
    uint8_t exitCode = 0;
    try {
        entry();
    } catch (const ProcessEnd& end) {
        exitCode = end.exitCode;
    }
    if (state.keyboardFeed != nullptr) state.keyboardFeed->ProgramEnded();
    return exitCode;
}

}  // namespace emu
