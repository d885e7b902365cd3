// SPDX-License-Identifier: MIT
// The machine as a whole: power-on, the 1 MiB address space with the program's own buffers
// mapped into it, memory inspection for tests, and the log.
#include <algorithm>
#include <stdexcept>

#include "platform/emu/machine_state.h"

namespace emu {

namespace {

// Where the power-on interrupt vectors point: BIOS handlers in ROM, DOS's and COMMAND.COM's
// handlers in low memory.
constexpr FarAddress kBiosIret = {0xFF53, kSystemBiosSegment};
constexpr FarAddress kDosDivideHandler = {0x1060, 0x0070};
constexpr FarAddress kCommandCtrlBreak = {0x0145, 0x0A2E};
constexpr FarAddress kCommandCriticalError = {0x0152, 0x0A2E};
constexpr FarAddress kVideoBiosEntry = {0x0100, kVideoBiosSegment};

// Every vector first gets the plain BIOS handler, then four are overwritten, so the loop has to
// come first. ResetVideoRom later replaces 1Fh and 43h with font addresses and must therefore run
// after this.
void PowerOnVectors(Machine::State& state) {
    for (int vector = 0; vector < 256; ++vector) {
        state.SetVector(static_cast<uint8_t>(vector), kBiosIret);
    }
    state.SetVector(0x00, kDosDivideHandler);
    state.SetVector(0x10, kVideoBiosEntry);
    state.SetVector(0x23, kCommandCtrlBreak);
    state.SetVector(0x24, kCommandCriticalError);
}

void PowerOnBiosDataArea(Machine::State& state) {
    state.SetBdaWord(bda::kEquipment, 0x0026);  // 80x25 colour display, maths unit, one floppy
    state.SetBdaWord(bda::kMemoryKiB, 640);
    state.SetBdaWord(bda::kCrtcPort, 0x03D4);
    state.SetBda(bda::kColourSelect, 0x30);
    state.SetBda(bda::kVideoSwitches, 0x09);
    state.SetBda(bda::kVgaFlags, 0x51);
    state.SetBda(bda::kDisplayCombinationIndex, 0x0B);
}

}  // namespace

Machine::Machine() : state_(std::make_unique<State>()) { PowerOn(); }

// Defined here, where State is a complete type, because unique_ptr needs the full type to delete
// it.
Machine::~Machine() = default;

Machine::State& Machine::state() { return *state_; }
const Machine::State& Machine::state() const { return *state_; }

// Memory is cleared first because the vectors, BIOS data area and ROM fonts written by the
// following steps all live in it. Calling this again restarts the same machine: State is reused,
// and logging is switched back on even if KeepLog had turned it off.
void Machine::PowerOn() {
    State& s = *state_;
    s.memory.Clear();
    s.hostBuffers.clear();
    s.log.clear();
    s.keepLog = true;
    s.dac.fill(Rgb{0, 0, 0});  // a text mode set loads entries 0-63 only
    s.characterGenerator.fill(0);
    PowerOnVectors(s);
    PowerOnBiosDataArea(s);
    ResetVideoRom(s);
    ResetTimerAndSpeaker(s);
    ResetKeyboard(s);
    ResetDosProcess(s);
    SetVideoMode(s, 0x03);
    // Emptied after the mode set, so the record of scrolled rows starts at nothing whatever that
    // call did.
    s.removedRows.clear();
    s.rowsScrolledOff = 0;
}

// The one machine shared by all callers, built and powered on at the first call. Code reached from
// PowerOn must use the State it is handed, since calling this during that construction would
// re-enter the static's initialisation.
Machine& Pc() {
    static Machine machine;
    return machine;
}

// --- Memory ---------------------------------------------------------------------------------

uint32_t Machine::State::Linear(uint16_t segment, uint16_t offset) {
    // The mask wraps addresses past 1 MiB to the bottom: FFFFh:0010h gives 100000h, which becomes
    // 0.
    return ((static_cast<uint32_t>(segment) << 4) + offset) & (kMemorySize - 1);
}

// Host buffer segments are consecutive indices, not paragraphs: base + 1 is the second buffer, not
// an address 16 bytes further on.
bool Machine::State::IsHostBuffer(uint16_t segment) const {
    return segment >= kHostBufferSegmentBase &&
           static_cast<size_t>(segment - kHostBufferSegmentBase) < hostBuffers.size();
}

// Gives the stored byte itself, without the live tick count; accesses that may touch the counter
// go through ReadByte and WriteByte.
uint8_t& Machine::State::At(uint16_t segment, uint16_t offset) {
    if (IsHostBuffer(segment)) return hostBuffers[segment - kHostBufferSegmentBase][offset];
    return memory[Linear(segment, offset)];
}

uint8_t Machine::State::ReadByte(uint16_t segment, uint16_t offset) const {
    if (IsHostBuffer(segment)) return hostBuffers[segment - kHostBufferSegmentBase][offset];
    const uint32_t linear = Linear(segment, offset);
    // The tick count is computed from Ticks() at each read. Testing the linear address catches
    // every segment:offset pair that reaches it; its third byte, for example, is Ticks() shifted
    // right by 16.
    if (linear >= kTickCountAddress && linear < kTickCountAddress + 4) {
        return static_cast<uint8_t>(Ticks() >> (8 * (linear - kTickCountAddress)));
    }
    return memory[linear];
}

void Machine::State::WriteByte(uint16_t segment, uint16_t offset, uint8_t value) {
    const uint32_t linear = Linear(segment, offset);
    if (!IsHostBuffer(segment) && linear >= kTickCountAddress && linear < kTickCountAddress + 4) {
        const unsigned shift = 8 * (linear - kTickCountAddress);
        // Replaces one byte of the count and keeps the other three: with 00123456h, writing ABh to
        // the second byte uses shift 8 and sets 0012AB56h.
        SetTicks((Ticks() & ~(0xFFu << shift)) | (static_cast<uint32_t>(value) << shift));
        return;
    }
    At(segment, offset) = value;
}

// A word at offset FFFFh takes its high byte from offset 0 of the same segment.
uint16_t Machine::State::ReadWord(uint16_t segment, uint16_t offset) const {
    return MakeWord(ReadByte(segment, static_cast<uint16_t>(offset + 1)), ReadByte(segment, offset));
}

void Machine::State::WriteWord(uint16_t segment, uint16_t offset, uint16_t value) {
    WriteByte(segment, offset, LowByte(value));
    WriteByte(segment, static_cast<uint16_t>(offset + 1), HighByte(value));
}

// Each vector takes four bytes from 0000:0000, offset word before segment word, so 24h lies at
// 0090h.
void Machine::State::SetVector(uint8_t vector, FarAddress address) {
    WriteWord(0, static_cast<uint16_t>(vector * 4), address.offset);
    WriteWord(0, static_cast<uint16_t>(vector * 4 + 2), address.segment);
}

FarAddress Machine::State::Vector(uint8_t vector) const {
    // The table ends at linear 3FFh (FFh * 4 + 3), so memory can be indexed directly without
    // wrapping.
    const uint32_t at = vector * 4u;
    return {MakeWord(memory[at + 1], memory[at]), MakeWord(memory[at + 3], memory[at + 2])};
}

uint8_t Machine::ByteAt(uint16_t segment, uint16_t offset) const {
    return state_->ReadByte(segment, offset);
}

uint16_t Machine::WordAt(uint16_t segment, uint16_t offset) const {
    return state_->ReadWord(segment, offset);
}

void Machine::SetByteAt(uint16_t segment, uint16_t offset, uint8_t value) {
    state_->WriteByte(segment, offset, value);
}

void Machine::SetWordAt(uint16_t segment, uint16_t offset, uint16_t value) {
    state_->WriteWord(segment, offset, value);
}

void Machine::SetObserver(MachineObserver* observer) { state_->observer = observer; }

// --- Log ------------------------------------------------------------------------------------

void Machine::State::LogInterrupt(uint8_t vector, const Registers& regs) {
    if (!keepLog) return;
    Event event{};
    event.kind = EventKind::Interrupt;
    event.vector = vector;
    event.regs = regs;
    log.push_back(event);
}

void Machine::State::LogPort(EventKind kind, uint16_t port, uint8_t value) {
    if (!keepLog) return;
    Event event{};
    event.kind = kind;
    event.port = port;
    event.value = value;
    log.push_back(event);
}

// Only records the store; it changes no memory.
void Machine::State::LogStore(uint16_t segment, uint16_t offset, uint16_t value, uint8_t width) {
    if (!keepLog) return;
    Event event{};
    event.kind = EventKind::MemoryWrite;
    event.segment = segment;
    event.offset = offset;
    event.value = value;
    event.width = width;
    log.push_back(event);
}

// This is the live log, not a copy: later events and ClearLog change what the caller sees.
const std::vector<Event>& Machine::Log() const { return state_->log; }

void Machine::ClearLog() { state_->log.clear(); }

// Turning the log off stops new entries but leaves those already recorded.
void Machine::KeepLog(bool keep) { state_->keepLog = keep; }

std::vector<Registers> Machine::InterruptCalls(uint8_t vector) const {
    std::vector<Registers> calls;
    for (const Event& event : state_->log) {
        if (event.kind == EventKind::Interrupt && event.vector == vector) {
            calls.push_back(event.regs);
        }
    }
    return calls;
}

// Matches AH alone, so AX = 1130h and AX = 1114h both count for 11h; CountVideoCallsAx tells them
// apart.
size_t Machine::CountVideoCalls(uint8_t ah) const {
    const std::vector<Registers> calls = InterruptCalls(0x10);
    return std::count_if(calls.begin(), calls.end(),
                         [ah](const Registers& regs) { return HighByte(regs.ax) == ah; });
}

size_t Machine::CountVideoCallsAx(uint16_t ax) const {
    const std::vector<Registers> calls = InterruptCalls(0x10);
    return std::count_if(calls.begin(), calls.end(),
                         [ax](const Registers& regs) { return regs.ax == ax; });
}

size_t Machine::CountVideoMemoryStores() const {
    return std::count_if(state_->log.begin(), state_->log.end(), [](const Event& event) {
        if (event.kind != EventKind::MemoryWrite) return false;
        const uint32_t linear = State::Linear(event.segment, event.offset);
        // Counts stores rather than bytes, judged by their starting address: B800h:0000h is B8000h
        // and counts, while C000h:0000h is just past the end.
        return linear >= 0xA0000 && linear < 0xC0000;
    });
}

}  // namespace emu
