// SPDX-License-Identifier: MIT
// The Linux console as textpal reaches it: whether a terminal is a virtual console, its colour
// map (the colours every console reloads its palette from), the map the kernel booted with,
// whether text already drawn keeps the colours it was drawn in, and its cells, written back to
// draw the screen again.
#pragma once

#include <array>
#include <optional>
#include <string>

#include "host/shared/rgb8.h"

// The console's 16 colours in its own order (the terminals' ANSI order: 1 red, 4 blue).
using ConsoleColourMap = std::array<Rgb8, 16>;

class ConsoleDevice {
public:
    virtual ~ConsoleDevice() = default;

    enum class Mode { NotConsole, Text, Graphics };
    // KDGETMODE: NotConsole when the terminal is not a virtual console at all.
    virtual Mode ConsoleMode() = 0;
    // GIO_CMAP, which needs no rights; nothing when it fails.
    virtual std::optional<ConsoleColourMap> ReadColourMap() = 0;
    enum class MapWrite { Done, Refused, Failed };
    // PIO_CMAP, which every console's palette is reloaded from. Refused unless the console is the
    // caller's controlling terminal or the caller has CAP_SYS_TTY_CONFIG.
    virtual MapWrite WriteColourMap(const ConsoleColourMap& map) = 0;
    // The map the kernel booted with; nothing when it cannot be known.
    virtual std::optional<ConsoleColourMap> BootColourMap() = 0;
    // Whether the console draws on a framebuffer deeper than 8 bits a pixel: there a palette
    // change shows only on what is drawn after it.
    virtual bool KeepsDrawnColours() = 0;
    // Opens the console's cells (its /dev/vcsaN) for RedrawCells, which a signal's put-back then
    // uses too; false where textpal may not open them.
    virtual bool OpenCells() = 0;
    // Draws the screen again in the palette the console has now, every cell as it is: no flash.
    virtual void RedrawCells() = 0;
};

// The console behind a file descriptor, with the kernel's state read under procRoot and
// sysfsRoot.
class LinuxConsoleDevice : public ConsoleDevice {
public:
    explicit LinuxConsoleDevice(int fd, std::string procRoot = "/proc",
                                std::string sysfsRoot = "/sys")
        : fd_(fd), procRoot_(std::move(procRoot)), sysfsRoot_(std::move(sysfsRoot)) {}
    ~LinuxConsoleDevice() override;
    LinuxConsoleDevice(const LinuxConsoleDevice&) = delete;
    LinuxConsoleDevice& operator=(const LinuxConsoleDevice&) = delete;

    // Asked once: the answer is kept (textpal's start asks which palette it has, then the
    // console's palette whether it shows text).
    Mode ConsoleMode() override;
    std::optional<ConsoleColourMap> ReadColourMap() override;
    MapWrite WriteColourMap(const ConsoleColourMap& map) override;
    std::optional<ConsoleColourMap> BootColourMap() override;
    bool KeepsDrawnColours() override;
    bool OpenCells() override;
    void RedrawCells() override;

private:
    int fd_;
    std::optional<Mode> mode_;
    bool cellsOpened_ = false;
    std::string procRoot_;
    std::string sysfsRoot_;
};

// The map a kernel booted with this command line: its built-in colours (the VGA's 16 standard
// colours in the console's order), the first values of a channel replaced by a list given as
// vt.default_red, vt.default_grn or vt.default_blu (up to 16 numbers, as the kernel reads them:
// decimal, 0x hexadecimal or 0 octal, each kept in a byte; a list it would refuse leaves the
// channel as built in).
// The vt module's parameters in sysfs are no help here: they are the colour map itself, which
// PIO_CMAP changes.
ConsoleColourMap BootColourMapFrom(const std::string& kernelCommandLine);
