// SPDX-License-Identifier: MIT
#include "host/shared/write_all.h"

#include <errno.h>
#include <unistd.h>

bool WriteAll(int fd, const char* bytes, size_t size) {
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        // Interrupted before any byte was taken, so the same range is offered again.
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return false;
        // A short write continues with the remaining bytes.
        bytes += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}
