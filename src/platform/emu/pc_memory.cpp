// SPDX-License-Identifier: MIT
#include "platform/emu/pc_memory.h"

#include <string.h>
#include <sys/mman.h>

#include <new>

namespace emu {

PcMemory::PcMemory(size_t size) : size_(size) {
    void* pages = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (pages == MAP_FAILED) throw std::bad_alloc();
    bytes_ = static_cast<uint8_t*>(pages);
}

PcMemory::~PcMemory() { munmap(bytes_, size_); }

void PcMemory::Clear() {
    // Private anonymous pages that are given back read as zero when next touched.
    if (madvise(bytes_, size_, MADV_DONTNEED) != 0) memset(bytes_, 0, size_);
}

}  // namespace emu
