// SPDX-License-Identifier: MIT
// The reset goes to /dev/tty, never into standard output's pipe or file.
#include "host/terminal/terminal_reset.h"

#include <errno.h>
#include <fcntl.h>
#include <string.h>
#include <unistd.h>

#include "host/shared/write_all.h"
#include "host/terminal/linux_console/linux_console_palette.h"
#include "host/terminal/osc/osc_palette.h"

// Opens the controlling terminal, takes the Linux console palette or the OSC one according to the
// console mode, and writes that palette's reset there. It returns nothing on success, else a
// message with the system's reason.
std::optional<std::string> ResetTerminalColours(std::ostream& notes) {
    const int tty = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return std::string("no terminal to reset: ") + strerror(errno);
    std::optional<std::string> failure;
    {
        // The inner block destroys the console and both palettes before the descriptor they were
        // given is closed.
        LinuxConsoleDevice console(tty);
        LinuxConsolePalette consolePalette(console, notes);
        OscPalette oscPalette(tty);
        TerminalPalette& palette =
            console.ConsoleMode() != ConsoleDevice::Mode::NotConsole
                ? static_cast<TerminalPalette&>(consolePalette)
                : oscPalette;
        if (WriteAll(tty, palette.Reset())) {
            palette.ShowWrittenChanges();
        } else {
            // errno is read at once, before the destructors and close can change it.
            failure = std::string("cannot write to the terminal: ") + strerror(errno);
        }
    }
    close(tty);
    return failure;
}
