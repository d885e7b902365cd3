// SPDX-License-Identifier: MIT
// DOS version, the Ctrl-Break check, handle I/O and the end of the process (int 21h).
#include <stdint.h>

#include "platform/platform.h"

namespace {

constexpr uint8_t kInputStatus = 0x0B;
constexpr uint8_t kGetVersion = 0x30;
constexpr uint8_t kReadHandle = 0x3F;
constexpr uint8_t kWriteHandle = 0x40;
constexpr uint8_t kTerminate = 0x4C;

uint16_t FunctionAx(uint8_t function, uint8_t al = 0) { return MakeWord(function, al); }

// Handle functions 3Fh and 40h: BX handle, CX count, DS:DX buffer. On success AX is the count
// moved; with the carry flag set AX is the DOS error code.
uint16_t TransferHandle(uint8_t function, uint16_t handle, uintptr_t buffer, uint16_t count,
                        uint16_t& moved) {
    uint16_t ax = FunctionAx(function);
    bool failed;
    asm volatile("int $0x21"
                 : "+a"(ax), "=@ccc"(failed)
                 : "b"(handle), "c"(count), "d"(static_cast<uint16_t>(buffer))
                 : "memory");
    moved = failed ? 0 : ax;
    return failed ? ax : 0;
}

}  // namespace

uint8_t DosMajorVersion() {
    uint16_t ax = FunctionAx(kGetVersion);
    // Also returns the OEM number in BH and a serial number in BL:CX.
    asm volatile("int $0x21" : "+a"(ax) : : "ebx", "ecx", "cc");
    return LowByte(ax);
}

void CheckCtrlBreak() {
    // Returns the input status in AL, which the program has no use for. The Ctrl-Break handler
    // may run inside the call and change memory.
    uint16_t ax = FunctionAx(kInputStatus);
    asm volatile("int $0x21" : "+a"(ax) : : "memory", "cc");
}

uint16_t WriteHandle(uint16_t handle, const uint8_t* data, uint16_t count, uint16_t& written) {
    return TransferHandle(kWriteHandle, handle, reinterpret_cast<uintptr_t>(data), count,
                          written);
}

uint16_t ReadHandle(uint16_t handle, uint8_t* data, uint16_t capacity, uint16_t& read) {
    return TransferHandle(kReadHandle, handle, reinterpret_cast<uintptr_t>(data), capacity, read);
}

void EndProcess(uint8_t exitCode) {
    asm volatile("int $0x21" : : "a"(FunctionAx(kTerminate, exitCode)));
    __builtin_unreachable();
}
