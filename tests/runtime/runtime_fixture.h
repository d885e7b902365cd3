// SPDX-License-Identifier: MIT
// Runs pieces of a process on a freshly powered-on emulated PC, after the runtime's start-up.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/emu/machine.h"
#include "runtime/process.h"
#include "runtime/recording_device.h"
#include "support/program_run.h"

class RuntimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        emu::Pc().PowerOn();
        Recorder() = RecordingDevice{};
    }

    // Runs body after ProcessStartup; the process ends through Halt with exit code 0 unless
    // body ends it. Returns the exit code.
    static uint8_t RunProcess(const std::function<void()>& body) {
        return RunBare([&body] {
            ProcessStartup(nullptr, 0);
            body();
            Halt(kExitNormal);
        });
    }

    // The message a run-time error writes for code and place, in this program's code segment.
    static std::string RunErrorMessage(const std::string& code, const std::string& place) {
        return "Runtime error " + code + " at " + Hex4(CodeSegment()) + ":" + place + ".\r\n";
    }

    // The output with the place of a run-time error message, four upper-case hexadecimal digits
    // after the last ":", shown as "XXXX", for messages whose place depends on the code layout.
    static std::string WithPlaceMasked(std::string output) {
        const size_t colon = output.rfind(':');
        if (colon == std::string::npos || output.size() < colon + 5) return output;
        for (size_t i = colon + 1; i <= colon + 4; ++i) {
            const char ch = output[i];
            if (!((ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'F'))) return output;
        }
        return output.replace(colon + 1, 4, "XXXX");
    }
};
