// SPDX-License-Identifier: MIT
#include "dump_output.h"

#include "platform/platform.h"

namespace {

// Formats bytes, words and text as fields in the caller's DumpOutput, whose buffer and fill count
// are the only state kept between calls. Every byte goes through Put, which hands a full buffer to
// the sink. The caller sets sink and used = 0 beforehand and calls Flush last, or the buffered
// tail is lost.
constexpr uint16_t kStandardOutput = 1;

void PutHexDigit(DumpOutput& out, uint8_t digit) {
    // The digit must be 0 to 15; 11, for example, gives 'A' + 11 - 10 = 'B'.
    Put(out, static_cast<uint8_t>(digit < 10 ? '0' + digit : 'A' + digit - 10));
}

void StartField(DumpOutput& out, const char* name) {
    PutText(out, name);
    Put(out, '=');
}

}  // namespace

void WriteToStandardOutput(const uint8_t* data, uint16_t count) {
    uint16_t written;
    WriteHandle(kStandardOutput, data, count, written);
}

void Flush(DumpOutput& out) {
    out.sink(out.buffer, out.used);
    out.used = 0;
}

void Put(DumpOutput& out, uint8_t byte) {
    // Checked before the store, so a full buffer goes out only when the 257th byte arrives.
    if (out.used == sizeof(out.buffer)) Flush(out);
    out.buffer[out.used++] = byte;
}

void PutText(DumpOutput& out, const char* text) {
    while (*text) Put(out, static_cast<uint8_t>(*text++));
}

void PutHexByte(DumpOutput& out, uint8_t value) {
    PutHexDigit(out, value >> 4);
    PutHexDigit(out, value & 0x0F);
}

void PutHexWord(DumpOutput& out, uint16_t value) {
    PutHexByte(out, HighByte(value));
    PutHexByte(out, LowByte(value));
}

void EndLine(DumpOutput& out) {
    Put(out, '\r');
    Put(out, '\n');
}

void PutNumberedName(DumpOutput& out, const char* prefix, uint8_t number, const char* suffix) {
    PutText(out, prefix);
    PutHexByte(out, number);
    PutText(out, suffix);
    Put(out, '=');
}

void PutByteField(DumpOutput& out, const char* name, uint8_t value) {
    StartField(out, name);
    PutHexByte(out, value);
    EndLine(out);
}

void PutWordField(DumpOutput& out, const char* name, uint16_t value) {
    StartField(out, name);
    PutHexWord(out, value);
    EndLine(out);
}
