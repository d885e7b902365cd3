// SPDX-License-Identifier: MIT
// Writing all of a buffer: the one loop every writer uses, the terminal's and standard
// output's.
#pragma once

#include <stddef.h>

#include <string_view>

// Writes all of bytes to fd, again after a signal broke a write off (EINTR). False when a write
// failed (errno tells why) or wrote nothing. Async-signal-safe.
bool WriteAll(int fd, const char* bytes, size_t size);
inline bool WriteAll(int fd, std::string_view bytes) { return WriteAll(fd, bytes.data(), bytes.size()); }
