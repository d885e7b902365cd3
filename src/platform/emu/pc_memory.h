// SPDX-License-Identifier: MIT
// The emulated PC's 1 MiB address space, taken from the system as pages that read as zero.
// Powering on gives those pages back rather than writing zeros over them, so a run pays only for
// the pages it touches (the vectors, the BIOS data area, the screen, the fonts), not for 1 MiB.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace emu {

class PcMemory {
public:
    explicit PcMemory(size_t size);
    ~PcMemory();
    PcMemory(const PcMemory&) = delete;
    PcMemory& operator=(const PcMemory&) = delete;

    uint8_t& operator[](size_t address) { return bytes_[address]; }
    const uint8_t& operator[](size_t address) const { return bytes_[address]; }
    uint8_t* begin() { return bytes_; }
    size_t size() const { return size_; }

    // Every byte reads as zero again.
    void Clear();

private:
    uint8_t* bytes_;
    size_t size_;
};

}  // namespace emu
