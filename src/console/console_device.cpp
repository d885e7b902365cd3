// SPDX-License-Identifier: MIT
// The console text device "CRT": the four entry points of a text stream bound to the screen, and
// the two direct text writers.
#include "console/console_device.h"

#include "console/console_state.h"
#include "console/cursor.h"

namespace {

constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kLineFeed = 0x0A;
constexpr uint8_t kCarriageReturn = 0x0D;

// Shows the characters waiting in an output stream's buffer, in order, and empties it.
void ShowWaitingOutput(TextStream& stream) {
    for (uint16_t i = 0; i < stream.BufPos; ++i) {
        const uint8_t ch = stream.BufPtr[i];
        switch (ch) {
            case kLineFeed: LineFeed(); break;
            case kCarriageReturn: CarriageReturn(); break;
            case kBackspace: Backspace(); break;
            default: {
                WriteText(Text::FromBytes(&ch, 1));
                break;
            }
        }
    }
    stream.BufPos = 0;
}

// The device has no input: a read finds the stream at its end.
void DeliverNoInput(TextStream& stream) {
    stream.BufEnd = 0;
    stream.BufPos = 0;
}

uint16_t ServeBuffer(TextStream& stream) {
    if (stream.Mode == kStreamOutput) {
        ShowWaitingOutput(stream);
    } else if (stream.Mode == kStreamInput) {
        DeliverNoInput(stream);
    }
    return 0;
}

}  // namespace

void BindConsoleDevice(TextStream& stream) {
    stream.Handle = kNoHandle;
    stream.Mode = kStreamClosed;
    stream.BufSize = kStreamBufferSize;
    stream.BufPtr = stream.Buffer;
    stream.OpenFunc = ConsoleOpen;
    stream.InOutFunc = ConsoleInOut;
    stream.FlushFunc = ConsoleFlush;
    stream.CloseFunc = ConsoleClose;
    stream.Name[0] = 'C';
    stream.Name[1] = 'R';
    stream.Name[2] = 'T';
    stream.Name[3] = '\0';
}

uint16_t ConsoleOpen(TextStream& stream) {
    if (stream.Mode == kStreamInOut) stream.Mode = kStreamOutput;
    return 0;
}

uint16_t ConsoleInOut(TextStream& stream) { return ServeBuffer(stream); }

uint16_t ConsoleFlush(TextStream& stream) { return ServeBuffer(stream); }

uint16_t ConsoleClose(TextStream& stream) {
    stream.Mode = kStreamClosed;
    return 0;
}

void WriteText(const Text& text) {
    for (uint16_t i = 0; i < text.Length(); ++i) PutChar(text.Data()[i]);
    SyncCursor();
}

void WriteZeroText(FarAddress zeroText) {
    uint16_t offset = zeroText.offset;
    for (uint8_t ch = PeekByte(zeroText.segment, offset); ch != 0;
         ch = PeekByte(zeroText.segment, ++offset)) {
        PutChar(ch);
    }
    SyncCursor();
}
