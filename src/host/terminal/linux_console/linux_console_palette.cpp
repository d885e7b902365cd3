// SPDX-License-Identifier: MIT
// The terminal palette of the Linux console: ESC ] P for this console, the colour map for what
// lasts.
#include "host/terminal/linux_console/linux_console_palette.h"

#include "host/picture/shown_colour.h"
#include "host/terminal/ansi_slot.h"

namespace {

// Turns palette changes into escape text that the caller sends to the terminal, and writes the
// colour map directly through the device. map_ follows the colour map and shown_ follows the
// entries set by escape text; ReadStartColours makes them equal and SetEntry lets them part. It
// has to succeed before PutBackSlot or KeepColours, which both work from map_. ShowChanges belongs
// after the entries it is to make visible.
constexpr uint8_t kForegroundSlot = 7;
constexpr uint8_t kBackgroundSlot = 0;

// Fills from the last digit back, so the text has exactly the width asked for and higher bits are
// dropped: 10 in two digits is 0a. ESC ] P has no terminator and counts its seven digits, so the
// leading zeros must stay.
std::string Hex(unsigned value, int digits) {
    static const char* kDigits = "0123456789abcdef";
    std::string text(static_cast<size_t>(digits), '0');
    for (size_t i = text.size(); i > 0; --i, value >>= 4) text[i - 1] = kDigits[value & 0x0F];
    return text;
}

// Reverse video on and off again: the console draws every cell afresh, in today's palette.
const char* const kRedrawScreen = "\x1b[?5h\x1b[?5l";
const char* const kReloadPalette = "\x1b]R";

}  // namespace

// Background slot 12 gives 44 with the bright flag set, and slot 4 gives 44 without it.
TerminalRendition ConsoleColours(uint8_t attribute, bool blinkEnabled) {
    const AttributeColours colours = ColoursOf(attribute, blinkEnabled);
    const uint8_t background = AnsiSlotOfTextColour(colours.background);
    return {ForegroundSgr(AnsiSlotOfTextColour(colours.foreground)), 40 + (background & 7),
            background >= 8};
}

std::string ConsoleRendition(uint8_t attribute, bool blinkEnabled) {
    return WholeRendition(ConsoleColours(attribute, blinkEnabled));
}

std::optional<StartColours> LinuxConsolePalette::ReadStartColours() {
    if (device_.ConsoleMode() != ConsoleDevice::Mode::Text) return std::nullopt;
    const std::optional<ConsoleColourMap> map = device_.ReadColourMap();
    if (!map) return std::nullopt;
    // Starting equal, the two maps let KeepColours do nothing when no colour changed.
    map_ = shown_ = *map;
    redraw_ = device_.KeepsDrawnColours();
    StartColours start;
    for (size_t slot = 0; slot < map_.size(); ++slot) start.slots[slot] = map_[slot];
    start.foreground = map_[kForegroundSlot];
    start.background = map_[kBackgroundSlot];
    return start;
}

// The slot must be below 16: it indexes shown_ and is written as one digit. Slot 4 in pure blue
// gives ESC ]P40000ff.
std::string LinuxConsolePalette::SetEntry(uint8_t ansiSlot, Rgb8 colour) {
    shown_[ansiSlot] = colour;
    return "\x1b]P" + Hex(ansiSlot, 1) + Hex(colour.red, 2) + Hex(colour.green, 2) +
           Hex(colour.blue, 2);
}

std::string LinuxConsolePalette::ShowChanges() { return redraw_ ? kRedrawScreen : ""; }

std::string LinuxConsolePalette::SetSlot(uint8_t ansiSlot, Rgb8 colour) {
    return SetEntry(ansiSlot, colour);
}

// Going through SetSlot brings shown_ back in line with map_ too, so KeepColours does not save a
// colour that was put back.
std::string LinuxConsolePalette::PutBackSlot(uint8_t ansiSlot) {
    return SetSlot(ansiSlot, map_[ansiSlot]);
}

std::string LinuxConsolePalette::SetDefaultColours(std::optional<Rgb8>, std::optional<Rgb8>) {
    return "";
}

std::string LinuxConsolePalette::PutBackDefaultColours() { return ""; }

void LinuxConsolePalette::NoteMapRefused(ConsoleDevice::MapWrite result) {
    notes_ << "textpal: the console's colour map cannot be set from here ("
           << (result == ConsoleDevice::MapWrite::Refused
                   ? "it is not this program's controlling terminal, and the program may not "
                     "configure terminals"
                   : "the console refused it")
           << "): the colours show on this console only, until its palette is reloaded, and a "
              "later run starts from the colour map\n";
}

std::string LinuxConsolePalette::Reset() {
    // Asked again here, so that Reset also works without ReadStartColours before it.
    redraw_ = device_.KeepsDrawnColours();
    const std::optional<ConsoleColourMap> boot = device_.BootColourMap();
    if (!boot) {
        notes_ << "textpal: the console's boot colours cannot be read; its palette is reloaded "
                  "from the colour map\n";
        return kReloadPalette + ShowChanges();
    }
    // The map is written at once, before the caller can send the returned text, so the reload in
    // that text already finds the boot colours.
    const ConsoleDevice::MapWrite result = device_.WriteColourMap(*boot);
    std::string text = kReloadPalette;
    if (result == ConsoleDevice::MapWrite::Done) {
        map_ = *boot;
    } else {
        NoteMapRefused(result);
        // The entries come after the reload, which would overwrite them.
        for (uint8_t slot = 0; slot < boot->size(); ++slot) text += SetEntry(slot, (*boot)[slot]);
    }
    return text + ShowChanges();
}

void LinuxConsolePalette::KeepColours() {
    // A write reloads the palette of every console, so it is spared when nothing differs.
    if (shown_ == map_) return;
    const ConsoleDevice::MapWrite result = device_.WriteColourMap(shown_);
    if (result == ConsoleDevice::MapWrite::Done) {
        map_ = shown_;
    } else {
        NoteMapRefused(result);
    }
}

Rendition LinuxConsolePalette::TextRendition() const { return ConsoleColours; }
