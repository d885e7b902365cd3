// SPDX-License-Identifier: MIT
// Line output of the DOS test programs: "name=value" lines in upper-case hexadecimal, gathered
// in a buffer and handed to a sink when it fills: on DOS the standard output (DOS handle 1), on
// the emulated PC a host string (there, a write to a DOS handle would also draw on the screen
// being dumped, since the emulated DOS knows no redirection).
#pragma once

#include <stdint.h>

using DumpSink = void (*)(const uint8_t* data, uint16_t count);

struct DumpOutput {
    DumpSink sink;
    uint8_t buffer[256];
    uint16_t used;
};

// The sink of the DOS programs: DOS handle 1.
void WriteToStandardOutput(const uint8_t* data, uint16_t count);

void Put(DumpOutput& out, uint8_t byte);
void PutText(DumpOutput& out, const char* text);
void PutHexByte(DumpOutput& out, uint8_t value);
void PutHexWord(DumpOutput& out, uint16_t value);
void EndLine(DumpOutput& out);
// The start of a field line whose name has a number in it: prefix, the number in hex, suffix, "=".
void PutNumberedName(DumpOutput& out, const char* prefix, uint8_t number, const char* suffix);
void PutByteField(DumpOutput& out, const char* name, uint8_t value);
void PutWordField(DumpOutput& out, const char* name, uint16_t value);
// Writes what is buffered; call once at the end.
void Flush(DumpOutput& out);
