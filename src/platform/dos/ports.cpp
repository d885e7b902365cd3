// SPDX-License-Identifier: MIT
// I/O ports.
#include "platform/platform.h"

uint8_t ReadPort(uint16_t port) {
    uint8_t value;
    // A constant port up to 255 can sit in the instruction itself; any other port goes through DX.
    asm volatile("inb %[port], %[value]" : [value] "=a"(value) : [port] "Nd"(port));
    return value;
}

void WritePort(uint16_t port, uint8_t value) {
    asm volatile("outb %[value], %[port]" : : [value] "a"(value), [port] "Nd"(port));
}
