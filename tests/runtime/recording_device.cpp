// SPDX-License-Identifier: MIT
#include "runtime/recording_device.h"

#include <stdio.h>

namespace {

// The stream layer calls the four entries that BindRecordingDevice puts into a stream, and they
// all log into this one device, so events of several streams keep their common order. For output
// they move the first BufPos characters of the buffer to written; for input they fill the buffer
// from input.
RecordingDevice device;

void Log(const std::string& what, const TextStream& stream) {
    std::string entry = what;
    if (&stream == &StandardInput()) entry += " (input)";
    device.log.push_back(entry);
}

uint16_t TakeBuffer(TextStream& stream, const char* entry) {
    device.log.push_back(std::string(entry) + " " + std::to_string(stream.BufPos));
    device.written.append(reinterpret_cast<const char*>(stream.BufPtr), stream.BufPos);
    // Marks the buffer as empty; otherwise the same characters would be handed over again with the
    // next call.
    stream.BufPos = 0;
    return 0;
}

uint16_t RecordingOpen(TextStream& stream) {
    Log("open " + Hex4(stream.Mode) + " pos " + std::to_string(stream.BufPos) + " end " +
            std::to_string(stream.BufEnd),
        stream);
    return 0;
}

uint16_t RecordingInOut(TextStream& stream) {
    if (stream.Mode == kStreamInput) {
        Log("read", stream);
        const std::string delivered = device.input;
        // Emptied at once, so that the next read delivers nothing and leaves BufEnd at 0, which
        // the reader sees as the end.
        device.input.clear();
        delivered.copy(reinterpret_cast<char*>(stream.BufPtr), stream.BufSize);
        stream.BufPos = 0;
        stream.BufEnd = static_cast<uint16_t>(delivered.size());
        return 0;
    }
    TakeBuffer(stream, "inout");
    // The characters have been logged and taken even when the call reports a failure.
    return device.failInOutWith;
}

uint16_t RecordingFlush(TextStream& stream) {
    if (stream.Mode != kStreamOutput) {
        Log("flush", stream);
        return 0;
    }
    return TakeBuffer(stream, "flush");
}

uint16_t RecordingClose(TextStream& stream) {
    Log("close", stream);
    return 0;
}

}  // namespace

RecordingDevice& Recorder() { return device; }

void BindRecordingDevice(TextStream& stream) {
    AssignStream(stream, "");
    stream.OpenFunc = RecordingOpen;
    stream.InOutFunc = RecordingInOut;
    stream.FlushFunc = RecordingFlush;
    stream.CloseFunc = RecordingClose;
}

std::string Hex4(uint16_t value) {
    char text[5];
    snprintf(text, sizeof text, "%04X", value);
    return text;
}
