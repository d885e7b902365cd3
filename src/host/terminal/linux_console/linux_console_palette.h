// SPDX-License-Identifier: MIT
// The terminal palette of the Linux console. The console has two: the colour map, which GIO_CMAP
// reads and PIO_CMAP sets (reloading every console's palette from it), and each console's own
// palette, which ESC ] P n rrggbb sets one entry of at once and nothing reads back (ESC ] R
// reloads it from the map). The run's colours go to this console's own palette as they change;
// the colours the run leaves go into the map at the end, where it may be set, so that a later
// run reads them. A fade or Ctrl-C puts back the colours the map holds.
#pragma once

#include <ostream>

#include "host/terminal/linux_console/linux_console_device.h"
#include "host/terminal/terminal_palette.h"

class LinuxConsolePalette : public TerminalPalette {
public:
    // notes: where what the console cannot do is said.
    LinuxConsolePalette(ConsoleDevice& device, std::ostream& notes)
        : device_(device), notes_(notes) {}

    // The colour map; nothing when the console is not showing text (a graphical program owns
    // it) or the map cannot be read. Its colours 7 and 0 are the console's default colours.
    std::optional<StartColours> ReadStartColours() override;
    std::string SetSlot(uint8_t ansiSlot, Rgb8 colour) override;
    std::string PutBackSlot(uint8_t ansiSlot) override;
    // Nothing: the default colours are colours 7 and 0, which change as slots.
    std::string SetDefaultColours(std::optional<Rgb8> foreground,
                                  std::optional<Rgb8> background) override;
    std::string PutBackDefaultColours() override;
    // On a framebuffer deeper than 8 bits a pixel: the screen drawn afresh.
    std::string ShowChanges() override;
    // The boot map into the colour map, and this console's palette reloaded from it.
    std::string Reset() override;
    // The colours this console shows into the colour map, when they differ from it.
    void KeepColours() override;
    // Bright backgrounds as SGR 5; blinking cells steady (the console's blink bit gives a
    // bright background).
    Rendition TextRendition() const override;

private:
    std::string SetEntry(uint8_t ansiSlot, Rgb8 colour);
    // Says what the colour map being refused means.
    void NoteMapRefused(ConsoleDevice::MapWrite result);

    ConsoleDevice& device_;
    std::ostream& notes_;
    ConsoleColourMap map_{};    // what the colour map holds
    ConsoleColourMap shown_{};  // what this console's palette was last told
    bool redraw_ = false;
};

// A text attribute on the console: foreground 30-37 or 90-97, background 40-47, and SGR 5 for a
// bright background (the console has no 100-107). A blinking cell is drawn in its visible
// phase, steady.
TerminalRendition ConsoleColours(uint8_t attribute, bool blinkEnabled);
// The whole SGR sequence for it, from the default rendition on.
std::string ConsoleRendition(uint8_t attribute, bool blinkEnabled);
