// SPDX-License-Identifier: MIT
// The runtime's own state: one object, zeroed by ProcessStartup like every module's state.
#pragma once

#include <stdint.h>

#include "runtime/process.h"
#include "runtime/text_stream.h"

struct RuntimeState {
    ExitStep ExitChainHead;
    uint8_t ExitCode;
    uint8_t ErrorCode;      // a pending run-time error, 0 for none
    uint16_t ErrorPlace;    // offset of the failing code in CodeSegment()
    uint8_t Halting;        // Halt has begun
    uint8_t StreamsClosed;  // Halt has closed (or begun closing) the standard streams
    uint8_t HandlersRemoved;
    uint16_t IoResult;      // the pending I/O error, 0 for none
    TextStream Input;
    TextStream Output;
};

extern RuntimeState Runtime;
