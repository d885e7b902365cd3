// SPDX-License-Identifier: MIT
// Text streams: the record with a 128-byte buffer and four device entry points, the standard
// input and output streams, and output statements.
//
// An output statement is one call, Write(stream, pieces...) or WriteLine(stream, pieces...):
// the pieces go through the buffer (the in-out entry runs whenever the buffer fills), then the
// flush entry runs, then the I/O result is checked; a failure ends the program as a run-time
// error with the device's code.
#pragma once

#include <stdint.h>

#include "text/bounded_text.h"

struct TextStream;

// A device entry point: takes the record, returns 0 or an I/O error code.
using StreamEntry = uint16_t (*)(TextStream& stream);

constexpr uint16_t kStreamClosed = 0xD7B0;
constexpr uint16_t kStreamInput = 0xD7B1;
constexpr uint16_t kStreamOutput = 0xD7B2;
constexpr uint16_t kStreamInOut = 0xD7B3;  // an append request, before the device's open
constexpr uint16_t kStreamBufferSize = 128;
constexpr uint16_t kNoHandle = 0xFFFF;

// The record that the stream layer and every device share, fields in this order.
struct TextStream {
    uint16_t Handle;
    uint16_t Mode;
    uint16_t BufSize;
    uint16_t Reserved;
    uint16_t BufPos;
    uint16_t BufEnd;
    uint8_t* BufPtr;
    StreamEntry OpenFunc;
    StreamEntry InOutFunc;
    StreamEntry FlushFunc;
    StreamEntry CloseFunc;
    uint8_t UserData[16];
    char Name[80];
    uint8_t Buffer[kStreamBufferSize];
};

TextStream& StandardInput();
TextStream& StandardOutput();

// Makes the record an ordinary DOS stream named name (zero-terminated), closed. The empty name
// stands for the process's standard input (when opened for reading) or output.
void AssignStream(TextStream& stream, const char* name);

// The ordinary opens: each closes the stream first if it is open, sets the mode, empties the
// buffer (position and end 0) and calls the open entry.
void OpenForReading(TextStream& stream);
void OpenForWriting(TextStream& stream);
void OpenForAppending(TextStream& stream);

// Shows waiting output through the in-out entry, then calls the close entry; the mode becomes
// closed.
void CloseStream(TextStream& stream);

// Reading: true and the next character, or false at the end of the stream.
bool ReadChar(TextStream& stream, uint8_t& ch);
bool AtEndOfStream(TextStream& stream);

// The I/O result of the last operation, 0 for success; reading it clears it.
uint16_t TakeIoResult();

// Building blocks of an output statement.
void PutStreamChar(TextStream& stream, uint8_t ch);
void PutStreamChars(TextStream& stream, const uint8_t* chars, uint16_t count);
inline void WritePiece(TextStream& stream, char ch) {
    PutStreamChar(stream, static_cast<uint8_t>(ch));
}
void WritePiece(TextStream& stream, const char* zeroText);
template <uint8_t C>
void WritePiece(TextStream& stream, const BoundedText<C>& text) {
    PutStreamChars(stream, text.Data(), text.Length());
}
// Ends a statement: the line end when asked for, the flush entry, then the I/O check.
void EndStatement(TextStream& stream, bool lineEnd);

// The return address of EndStatement is the place a failed statement is reported at. Write and
// WriteLine are always inlined so that the call lies in the statement's own code, and the empty
// barrier after it keeps the compiler from turning it into a jump, which would report the
// caller's place instead.
__attribute__((always_inline)) inline void EndStatementHere(TextStream& stream, bool lineEnd) {
    EndStatement(stream, lineEnd);
    asm volatile("");
}

template <typename... Pieces>
__attribute__((always_inline)) inline void Write(TextStream& stream, const Pieces&... pieces) {
    (WritePiece(stream, pieces), ...);
    EndStatementHere(stream, false);
}

template <typename... Pieces>
__attribute__((always_inline)) inline void WriteLine(TextStream& stream,
                                                     const Pieces&... pieces) {
    (WritePiece(stream, pieces), ...);
    EndStatementHere(stream, true);
}
