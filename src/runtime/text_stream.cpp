// SPDX-License-Identifier: MIT
// Text streams: the DOS-handle device, the opens and the close, reading, and output statements.
#include "runtime/text_stream.h"

#include "platform/platform.h"
#include "runtime/process.h"
#include "runtime/runtime_state.h"

namespace {

constexpr uint16_t kStandardInputHandle = 0;
constexpr uint16_t kStandardOutputHandle = 1;

// The classic I/O error codes of the stream layer and DOS.
constexpr uint16_t kFileNotFound = 2;
constexpr uint16_t kDiskWriteError = 101;
constexpr uint16_t kNotOpenForInput = 104;
constexpr uint16_t kNotOpenForOutput = 105;

bool IoErrorPending() { return Runtime.IoResult != 0; }

void RecordIoResult(uint16_t result) {
    if (result != 0) Runtime.IoResult = result;
}

// Calls a device entry and records its failure; a missing entry has nothing to do.
void CallEntry(TextStream& stream, StreamEntry entry) {
    if (entry != nullptr) RecordIoResult(entry(stream));
}

// --- The DOS-handle device: the standard handles, named files not supported. ---------------

uint16_t DosWrite(TextStream& stream) {
    const uint16_t count = stream.BufPos;
    stream.BufPos = 0;
    if (count == 0) return 0;
    uint16_t written = 0;
    const uint16_t error = WriteHandle(stream.Handle, stream.BufPtr, count, written);
    if (error != 0) return error;
    // DOS reports a full disk as success with fewer bytes written.
    return written == count ? 0 : kDiskWriteError;
}

uint16_t DosRead(TextStream& stream) {
    uint16_t read = 0;
    const uint16_t error = ReadHandle(stream.Handle, stream.BufPtr, stream.BufSize, read);
    stream.BufPos = 0;
    stream.BufEnd = error == 0 ? read : 0;
    return error;
}

uint16_t DosOpen(TextStream& stream) {
    // The program reads and writes no files: only the empty name, the standard handles, opens.
    if (stream.Name[0] != '\0') return kFileNotFound;
    // Appending to the standard output is writing to it.
    if (stream.Mode == kStreamInOut) stream.Mode = kStreamOutput;
    stream.Handle = stream.Mode == kStreamInput ? kStandardInputHandle : kStandardOutputHandle;
    return 0;
}

uint16_t DosInOut(TextStream& stream) {
    if (stream.Mode == kStreamOutput) return DosWrite(stream);
    if (stream.Mode == kStreamInput) return DosRead(stream);
    return 0;
}

uint16_t DosFlush(TextStream& stream) {
    return stream.Mode == kStreamOutput ? DosWrite(stream) : 0;
}

// The standard handles stay open for the process's whole life.
uint16_t DosClose(TextStream&) { return 0; }

// --- The stream layer. ----------------------------------------------------------------------

bool IsOpen(const TextStream& stream) {
    return stream.Mode == kStreamInput || stream.Mode == kStreamOutput ||
           stream.Mode == kStreamInOut;
}

void Open(TextStream& stream, uint16_t mode) {
    if (IoErrorPending()) return;
    if (IsOpen(stream)) CloseStream(stream);
    stream.Mode = mode;
    stream.BufPos = 0;
    stream.BufEnd = 0;
    CallEntry(stream, stream.OpenFunc);
    // A stream whose device refused to open stays closed.
    if (IoErrorPending()) stream.Mode = kStreamClosed;
}

// Makes characters available for reading: false at the end of the stream or on an error.
bool FillForReading(TextStream& stream) {
    if (IoErrorPending()) return false;
    if (stream.Mode != kStreamInput) {
        Runtime.IoResult = kNotOpenForInput;
        return false;
    }
    if (stream.BufPos >= stream.BufEnd) CallEntry(stream, stream.InOutFunc);
    return !IoErrorPending() && stream.BufPos < stream.BufEnd;
}

// The place of an output statement: the offset of the code that ended it. In the DOS program
// that is the return address itself; on the host it is taken relative to this function so that
// it fits 16 bits and stays the same from run to run.
uint16_t StatementPlace(const void* returnAddress);

}  // namespace

TextStream& StandardInput() { return Runtime.Input; }

TextStream& StandardOutput() { return Runtime.Output; }

void AssignStream(TextStream& stream, const char* name) {
    uint8_t* bytes = reinterpret_cast<uint8_t*>(&stream);
    for (uint16_t i = 0; i < sizeof stream; ++i) bytes[i] = 0;
    stream.Handle = kNoHandle;
    stream.Mode = kStreamClosed;
    stream.BufSize = kStreamBufferSize;
    stream.BufPtr = stream.Buffer;
    stream.OpenFunc = DosOpen;
    stream.InOutFunc = DosInOut;
    stream.FlushFunc = DosFlush;
    stream.CloseFunc = DosClose;
    for (uint16_t i = 0; i < sizeof stream.Name - 1 && name[i] != '\0'; ++i) {
        stream.Name[i] = name[i];
    }
}

void OpenForReading(TextStream& stream) { Open(stream, kStreamInput); }

void OpenForWriting(TextStream& stream) { Open(stream, kStreamOutput); }

void OpenForAppending(TextStream& stream) { Open(stream, kStreamInOut); }

void CloseStream(TextStream& stream) {
    if (IoErrorPending() || !IsOpen(stream)) return;
    if (stream.Mode == kStreamOutput) CallEntry(stream, stream.InOutFunc);
    CallEntry(stream, stream.CloseFunc);
    stream.Mode = kStreamClosed;
}

bool ReadChar(TextStream& stream, uint8_t& ch) {
    if (!FillForReading(stream)) return false;
    ch = stream.BufPtr[stream.BufPos++];
    return true;
}

bool AtEndOfStream(TextStream& stream) { return !FillForReading(stream); }

uint16_t TakeIoResult() {
    const uint16_t result = Runtime.IoResult;
    Runtime.IoResult = 0;
    return result;
}

void PutStreamChar(TextStream& stream, uint8_t ch) { PutStreamChars(stream, &ch, 1); }

void PutStreamChars(TextStream& stream, const uint8_t* chars, uint16_t count) {
    if (IoErrorPending()) return;
    if (stream.Mode != kStreamOutput) {
        Runtime.IoResult = kNotOpenForOutput;
        return;
    }
    for (uint16_t i = 0; i < count && !IoErrorPending(); ++i) {
        // A device that left its buffer full gets nothing more than it can hold.
        if (stream.BufPos < stream.BufSize) stream.BufPtr[stream.BufPos++] = chars[i];
        if (stream.BufPos >= stream.BufSize) CallEntry(stream, stream.InOutFunc);
    }
}

void WritePiece(TextStream& stream, const char* zeroText) {
    uint16_t length = 0;
    while (zeroText[length] != '\0') ++length;
    PutStreamChars(stream, reinterpret_cast<const uint8_t*>(zeroText), length);
}

__attribute__((noinline)) void EndStatement(TextStream& stream, bool lineEnd) {
    if (!IoErrorPending()) {
        if (lineEnd) {
            static const uint8_t kLineEnd[] = {'\r', '\n'};
            PutStreamChars(stream, kLineEnd, sizeof kLineEnd);
        } else if (stream.Mode != kStreamOutput) {
            Runtime.IoResult = kNotOpenForOutput;
        }
        if (!IoErrorPending()) CallEntry(stream, stream.FlushFunc);
    }
    const uint16_t result = TakeIoResult();
    if (result != 0) {
        RunError(static_cast<uint8_t>(result), StatementPlace(__builtin_return_address(0)));
    }
}

namespace {

uint16_t StatementPlace(const void* returnAddress) {
    const uintptr_t address = reinterpret_cast<uintptr_t>(returnAddress);
#if __STDC_HOSTED__
    return static_cast<uint16_t>(address - reinterpret_cast<uintptr_t>(&EndStatement));
#else
    return static_cast<uint16_t>(address);
#endif
}

}  // namespace
