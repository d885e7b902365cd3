// SPDX-License-Identifier: MIT
// The console's cells read and written back through its cells device.
#include "host/terminal/linux_console/cell_redraw.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

constexpr unsigned kTtyMajor = 4;
constexpr unsigned kLastConsole = 63;
// Rows, columns and the cursor's column and row, a byte each, before the cells.
constexpr off_t kHeaderBytes = 4;
// A cell is its character and its attribute; a block is many whole cells.
constexpr size_t kBlockBytes = 4096;

int cellsFd = -1;

}  // namespace

namespace cell_redraw {

std::optional<std::string> CellsDevicePath(dev_t console) {
    const unsigned number = minor(console);
    if (major(console) != kTtyMajor || number < 1 || number > kLastConsole) return std::nullopt;
    return "/dev/vcsa" + std::to_string(number);
}

bool Open(const std::string& path) {
    Close();
    cellsFd = open(path.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    return cellsFd >= 0;
}

void Close() {
    if (cellsFd >= 0) close(cellsFd);
    cellsFd = -1;
}

void RedrawNow() {
    if (cellsFd < 0) return;
    const int savedErrno = errno;
    // Each block is written back at once after it is read, so that what another writer draws
    // meanwhile is overwritten for as short a time as can be.
    char block[kBlockBytes];
    for (off_t at = kHeaderBytes;;) {
        ssize_t got = pread(cellsFd, block, sizeof block, at);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) break;
        for (ssize_t written = 0; written < got;) {
            const ssize_t put = pwrite(cellsFd, block + written, got - written, at + written);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                errno = savedErrno;
                return;
            }
            written += put;
        }
        at += got;
    }
    errno = savedErrno;
}

}  // namespace cell_redraw
