// SPDX-License-Identifier: MIT
// The memory functions that the compiler calls for block copies and fills. Written with the
// string instructions so that the compiler cannot turn them back into calls to themselves.
// DS = ES in the whole program, as the string instructions need.
#include <stddef.h>
#include <stdint.h>

extern "C" {

void* memcpy(void* destination, const void* source, size_t count) {
    void* result = destination;
    asm volatile("rep movsb"
                 : "+D"(destination), "+S"(source), "+c"(count)
                 :
                 : "memory");
    return result;
}

void* memmove(void* destination, const void* source, size_t count) {
    if (destination <= source || count == 0) return memcpy(destination, source, count);
    // Overlapping with the destination above the source: copy from the last byte down.
    void* result = destination;
    uint8_t* lastDestination = static_cast<uint8_t*>(destination) + count - 1;
    const uint8_t* lastSource = static_cast<const uint8_t*>(source) + count - 1;
    asm volatile("std\n\trep movsb\n\tcld"
                 : "+D"(lastDestination), "+S"(lastSource), "+c"(count)
                 :
                 : "memory");
    return result;
}

void* memset(void* destination, int value, size_t count) {
    void* result = destination;
    asm volatile("rep stosb"
                 : "+D"(destination), "+c"(count)
                 : "a"(value)
                 : "memory");
    return result;
}

int memcmp(const void* first, const void* second, size_t count) {
    const uint8_t* a = static_cast<const uint8_t*>(first);
    const uint8_t* b = static_cast<const uint8_t*>(second);
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i]) return a[i] < b[i] ? -1 : 1;
    }
    return 0;
}

}  // extern "C"
