// SPDX-License-Identifier: MIT
// Process start-up, the exit chain, Halt and run-time errors.
#include "runtime/process.h"

#include "platform/platform.h"
#include "runtime/runtime_state.h"
#include "runtime/text_stream.h"
#include "text/bounded_text.h"
#include "text/text_ops.h"

RuntimeState Runtime;

namespace {

constexpr uint16_t kStandardOutputHandle = 1;

void ZeroBytes(void* address, uint16_t size) {
    uint8_t* bytes = static_cast<uint8_t*>(address);
    for (uint16_t i = 0; i < size; ++i) bytes[i] = 0;
}

void OnDivisionError(uint16_t faultOffset) { RunError(kDivisionByZero, faultOffset); }

void OnCtrlBreak() {
    // Once the process is ending, Ctrl-Break neither cuts the exit steps short nor changes the
    // exit code.
    if (Runtime.Halting) return;
    Halt(kExitCtrlBreak);
}

// The word as four hexadecimal digits.
void AppendHexWord(Text& message, uint16_t word) {
    message.Append(HexByte(HighByte(word)));
    message.Append(HexByte(LowByte(word)));
}

// "Runtime error NNN at SSSS:OOOO." and a line end, straight to the standard output handle:
// the streams are closed by now. The message is built in place, piece by piece.
void WriteRunErrorMessage() {
    const uint8_t code = Runtime.ErrorCode;
    Text message("Runtime error ");
    message.Append(static_cast<uint8_t>('0' + code / 100));
    message.Append(static_cast<uint8_t>('0' + code / 10 % 10));
    message.Append(static_cast<uint8_t>('0' + code % 10));
    message.Append(Text(" at "));
    AppendHexWord(message, CodeSegment());
    message.Append(':');
    AppendHexWord(message, Runtime.ErrorPlace);
    message.Append(Text(".\r\n"));
    uint16_t written = 0;
    // Nothing is left to report a failure of this last write to.
    WriteHandle(kStandardOutputHandle, message.Data(), message.Length(), written);
}

}  // namespace

void ProcessStartup(const ModuleState* states, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) ZeroBytes(states[i].address, states[i].size);
    ZeroBytes(&Runtime, sizeof Runtime);
    InstallProcessHandlers(OnDivisionError, OnCtrlBreak);
    AssignStream(StandardInput(), "");
    OpenForReading(StandardInput());
    AssignStream(StandardOutput(), "");
    OpenForWriting(StandardOutput());
}

ExitStep ExitChainHead() { return Runtime.ExitChainHead; }

void SetExitChainHead(ExitStep step) { Runtime.ExitChainHead = step; }

// Halt may be entered again while it runs: an exit step whose output statement fails, or a
// division error in a step, ends the process from inside the chain. Every stage is marked as
// taken before it runs, so the nested Halt goes on with what is left instead of repeating it:
// each exit step runs once, the streams are closed once and the handlers removed once.
void Halt(uint8_t exitCode) {
    Runtime.Halting = 1;
    Runtime.ExitCode = exitCode;
    // The exit steps and the closes start with no I/O error left over from the program.
    TakeIoResult();
    while (Runtime.ExitChainHead != nullptr) {
        const ExitStep step = Runtime.ExitChainHead;
        Runtime.ExitChainHead = nullptr;
        step();
    }
    if (!Runtime.StreamsClosed) {
        Runtime.StreamsClosed = 1;
        TakeIoResult();
        CloseStream(StandardInput());
        CloseStream(StandardOutput());
        // A failing close has nothing left to report to.
        TakeIoResult();
    }
    if (!Runtime.HandlersRemoved) {
        Runtime.HandlersRemoved = 1;
        RemoveProcessHandlers();
    }
    if (Runtime.ErrorCode != 0) WriteRunErrorMessage();
    EndProcess(Runtime.ExitCode);
}

void RunError(uint8_t code, uint16_t place) {
    Runtime.ErrorCode = code;
    Runtime.ErrorPlace = place;
    Halt(code);
}
