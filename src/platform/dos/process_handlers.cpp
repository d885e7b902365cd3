// SPDX-License-Identifier: MIT
// The process's interrupt handlers: division errors (int 00h), Ctrl-Break (int 23h) and DOS
// critical errors (int 24h). The vectors point at the stubs of interrupt_stubs.S, which set up
// the program's segments and stack and call the entries below.
#include <stdint.h>

#include "platform/platform.h"

extern "C" {
void DivisionErrorStub();
void CtrlBreakStub();
void CriticalErrorStub();
}

namespace {

constexpr uint8_t kGetVector = 0x35;
constexpr uint8_t kSetVector = 0x25;

struct HandledVector {
    uint8_t number;
    void (*stub)();
};

constexpr HandledVector kHandledVectors[] = {
    {0x00, DivisionErrorStub},
    {0x23, CtrlBreakStub},
    {0x24, CriticalErrorStub},
};
constexpr int kHandledCount = sizeof(kHandledVectors) / sizeof(kHandledVectors[0]);

// Zeroed with the rest of the program's memory at start-up.
struct ProcessHandlerState {
    DivisionErrorHandler onDivisionError;
    CtrlBreakHandler onCtrlBreak;
    FarAddress previous[kHandledCount];
    bool installed;
} handlers;

FarAddress GetVector(uint8_t number) {
    uint16_t offset;
    uint16_t segment;
    asm volatile("pushw %%es\n\tint $0x21\n\tmovw %%es, %[segment]\n\tpopw %%es"
                 : "=b"(offset), [segment] "=r"(segment)
                 : "a"(MakeWord(kGetVector, number)));
    return {offset, segment};
}

// Function 25h takes the new vector in DS:DX.
void SetVector(uint8_t number, FarAddress address) {
    asm volatile("pushw %%ds\n\tmovw %[segment], %%ds\n\tint $0x21\n\tpopw %%ds"
                 :
                 : "a"(MakeWord(kSetVector, number)), "d"(address.offset),
                   [segment] "r"(address.segment)
                 : "memory");
}

}  // namespace

// Called by the stubs with the stack-argument convention whatever the compiler's default is,
// because the stubs push the argument.
// The handler ends the process; returning to the failing division would only raise it again,
// so a handler that does return ends the process here.
extern "C" __attribute__((regparm(0), noreturn)) void DivisionErrorEntry(uint32_t faultOffset) {
    handlers.onDivisionError(static_cast<uint16_t>(faultOffset));
    EndProcess(0xFF);
}

extern "C" __attribute__((regparm(0))) void CtrlBreakEntry() { handlers.onCtrlBreak(); }

void InstallProcessHandlers(DivisionErrorHandler onDivisionError, CtrlBreakHandler onCtrlBreak) {
    handlers.onDivisionError = onDivisionError;
    handlers.onCtrlBreak = onCtrlBreak;
    if (handlers.installed) return;
    for (int i = 0; i < kHandledCount; ++i) {
        handlers.previous[i] = GetVector(kHandledVectors[i].number);
        SetVector(kHandledVectors[i].number, AddressOf(reinterpret_cast<const void*>(
                                                 kHandledVectors[i].stub)));
    }
    handlers.installed = true;
}

void RemoveProcessHandlers() {
    if (!handlers.installed) return;
    for (int i = 0; i < kHandledCount; ++i)
        SetVector(kHandledVectors[i].number, handlers.previous[i]);
    handlers.installed = false;
}
