// SPDX-License-Identifier: MIT
// The timer: the BIOS tick count at 0040h:006Ch, in virtual or real time, and PIT channel 2 with
// the system control port 61h that together drive the speaker.
#include <thread>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

constexpr uint16_t kPitChannel2Port = 0x42;
constexpr uint16_t kPitControlPort = 0x43;
constexpr uint16_t kSystemControlPort = 0x61;
constexpr uint8_t kSpeakerGate = 0x01;
constexpr uint8_t kSpeakerData = 0x02;
constexpr uint8_t kSystemControlWritable = 0x0F;  // bits 4-7 report status and ignore writes
constexpr uint8_t kSystemControlPowerOn = 0x30;
constexpr uint32_t kPitClockHz = 1193180;
constexpr uint64_t kPitCountsPerTick = 65536;

using Clock = std::chrono::steady_clock;

uint64_t TicksSince(Clock::time_point start, Clock::time_point now) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::nanoseconds>(now - start);
    const unsigned __int128 counts =
        static_cast<unsigned __int128>(elapsed.count()) * kPitClockHz;
    return static_cast<uint64_t>(counts / (kPitCountsPerTick * 1000000000ull));
}

Clock::time_point TickBoundary(Clock::time_point start, uint64_t tick) {
    const unsigned __int128 nanoseconds =
        (static_cast<unsigned __int128>(tick) * kPitCountsPerTick * 1000000000ull +
         kPitClockHz - 1) / kPitClockHz;
    return start + std::chrono::nanoseconds(static_cast<int64_t>(nanoseconds));
}

uint8_t AccessMode(uint8_t control) { return (control >> 4) & 3; }

void WritePitChannel2(Machine::State& state, uint8_t value) {
    switch (AccessMode(state.pitControl)) {
    case 1: state.pitCount = value; break;
    case 2: state.pitCount = static_cast<uint16_t>(value << 8); break;
    default:
        if (state.pitHighByteNext) {
            state.pitCount = MakeWord(value, state.pitLowByte);
        } else {
            state.pitLowByte = value;
        }
        state.pitHighByteNext = !state.pitHighByteNext;
        break;
    }
}

uint8_t ReadPitChannel2(Machine::State& state) {
    const bool high = state.pitReadHighNext;
    state.pitReadHighNext = !high;
    return high ? HighByte(state.pitCount) : LowByte(state.pitCount);
}

}  // namespace

uint32_t Machine::State::Ticks() const {
    if (realTime) return tickBase + static_cast<uint32_t>(TicksSince(realStart, Clock::now()));
    return tickBase + static_cast<uint32_t>(virtualEighths / 8);
}

void Machine::State::SetTicks(uint32_t count) {
    tickBase = count - (Ticks() - tickBase);
}

// Virtual time: the read sees the count, then the clock moves on an eighth of a tick. Real
// time: a poll that sees the same count again waits for the next tick instead, so that a
// program polling the count sleeps rather than spins. A wait's first read always sees the
// count that ended the wait before it, so only the second read of the same count sleeps: an
// edge that a wait looks for then comes one tick after that wait began, not two.
uint32_t Machine::State::ReadTicksByProgram() {
    uint32_t count = Ticks();
    if (realTime) {
        sameTickReads = count == lastTickRead ? sameTickReads + 1 : 0;
        if (sameTickReads >= 2) {
            if (observer != nullptr) observer->Waiting();
            std::this_thread::sleep_until(TickBoundary(realStart, count - tickBase + 1ull));
            count = Ticks();
            sameTickReads = 0;
        }
    } else {
        ++virtualEighths;
    }
    lastTickRead = count;
    return count;
}

// A program polling the keyboard for a key sleeps as one polling the tick count does: the first
// check in a tick that finds no key returns at once, so that a program checking once a tick
// between waits keeps its pace; a second one waits for the next tick.
Clock::time_point Machine::State::IdleCheckUntil() {
    if (!realTime) return KeyboardFeed::kNoWait;
    const uint32_t count = Ticks();
    const bool again = idleCheckTick == count;
    idleCheckTick = count;
    if (!again) return KeyboardFeed::kNoWait;
    idleCheckTick = count + 1;  // the check after the wait is in the next tick
    return TickBoundary(realStart, count - tickBase + 1ull);
}

uint8_t ReadTimerPort(Machine::State& state, uint16_t port) {
    switch (port) {
    case kPitChannel2Port: return ReadPitChannel2(state);
    case kSystemControlPort: return state.systemControl;
    default: return 0xFF;  // the control port cannot be read, and no other port is here
    }
}

void WriteTimerPort(Machine::State& state, uint16_t port, uint8_t value) {
    switch (port) {
    case kPitChannel2Port: WritePitChannel2(state, value); break;
    case kPitControlPort:
        // Only words for channel 2 that load a count concern the speaker; a latch command
        // (access mode 0) leaves the channel's mode alone.
        if ((value >> 6) == 2 && AccessMode(value) != 0) {
            state.pitControl = value;
            state.pitHighByteNext = false;
            state.pitReadHighNext = false;
        }
        break;
    case kSystemControlPort:
        state.systemControl = static_cast<uint8_t>((state.systemControl & ~kSystemControlWritable) |
                                                   (value & kSystemControlWritable));
        break;
    default: break;
    }
}

void ResetTimerAndSpeaker(Machine::State& state) {
    state.realTime = false;
    state.virtualEighths = 0;
    state.tickBase = 0;
    state.sameTickReads = 0;
    state.lastTickRead = 0;
    state.idleCheckTick.reset();
    state.pitControl = 0;
    state.pitCount = 0;
    state.pitHighByteNext = false;
    state.pitLowByte = 0;
    state.pitReadHighNext = false;
    state.systemControl = kSystemControlPowerOn;
}

void Machine::UseRealTime(bool real) {
    State& s = *state_;
    if (real == s.realTime) return;
    const uint32_t now = s.Ticks();
    s.realTime = real;
    s.virtualEighths = 0;
    s.realStart = Clock::now();
    s.tickBase = now;
    s.sameTickReads = 0;
    s.lastTickRead = now;
    s.idleCheckTick.reset();
}

uint32_t Machine::Ticks() const { return state_->Ticks(); }
uint16_t Machine::PitChannel2Count() const { return state_->pitCount; }
uint8_t Machine::PitChannel2Control() const { return state_->pitControl; }
uint8_t Machine::SystemControlPort() const { return state_->systemControl; }

bool Machine::SpeakerSounding() const {
    const uint8_t bits = kSpeakerGate | kSpeakerData;
    return (state_->systemControl & bits) == bits;
}

uint32_t Machine::ToneFrequencyMilliHz() const {
    if (!SpeakerSounding()) return 0;
    const uint32_t count = state_->pitCount == 0 ? 65536u : state_->pitCount;
    return static_cast<uint32_t>(uint64_t{kPitClockHz} * 1000 / count);
}

}  // namespace emu
