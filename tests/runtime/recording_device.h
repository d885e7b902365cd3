// SPDX-License-Identifier: MIT
// A test device for text streams: its entries log each call (which entry, the mode, how many
// characters it was handed) and behave like a simple device, so that tests can see exactly
// what the stream layer asked of it and when.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "runtime/text_stream.h"

struct RecordingDevice {
    // Entries of the log: "open D7B3", "inout 128", "flush 44", "close", ...; other parts of a
    // test may add their own entries to the same log to show the order of events.
    std::vector<std::string> log;
    // Everything the in-out and flush entries were handed, in order.
    std::string written;
    // Characters the in-out entry delivers on its first read; later reads deliver none.
    std::string input;
    // The result of every in-out call for output (0: success).
    uint16_t failInOutWith = 0;
};

// The one device that the recording entries log into; tests reset it before each run.
RecordingDevice& Recorder();

// Makes the record a closed stream whose four entries are the recording device's.
void BindRecordingDevice(TextStream& stream);

std::string Hex4(uint16_t value);
