// SPDX-License-Identifier: MIT
#include "host/terminal/linux_console/linux_console.h"

#include <linux/kd.h>
#include <sys/ioctl.h>

void SoundConsoleSpeaker(int fd, uint16_t count) {
    // Without the console's ownership or CAP_SYS_TTY_CONFIG the kernel refuses: no tone then.
    ioctl(fd, KIOCSOUND, static_cast<unsigned long>(count));
}
