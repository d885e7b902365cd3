// SPDX-License-Identifier: MIT
// The terminal's colours kept in step with the emulated VGA's text colours.
#include "host/terminal/palette_follower.h"

#include "host/picture/shown_colour.h"
#include "host/terminal/ansi_slot.h"

namespace {

// Turns changes in the machine's 16 text colours into control sequences, returned for the caller
// to write. Follow sends each colour that differs from shown_, then uses DarkeningShift to see
// whether all 16 are beforeFade_ shifted alike, and darkens the default colours to match. The
// state describes what the terminal was last sent, so texts from Follow must be written in order,
// with ChangesWritten after them. PutBackText and ResumeText leave that state alone, while PutBack
// also ends the fade.
emu::Rgb Shifted(emu::Rgb colour, int shift) {
    return {static_cast<uint8_t>(colour.red >> shift), static_cast<uint8_t>(colour.green >> shift),
            static_cast<uint8_t>(colour.blue >> shift)};
}

bool AllBlack(const TextColours& colours) {
    for (const emu::Rgb& colour : colours) {
        if (colour != emu::Rgb{0, 0, 0}) return false;
    }
    return true;
}

// A default colour darkened as far as the text colours are: the terminal's own colour shifted
// as they are.
Rgb8 DarkenedDefault(Rgb8 start, int shift) {
    auto darken = [shift](uint8_t v) { return static_cast<uint8_t>(v >> shift); };
    return {darken(start.red), darken(start.green), darken(start.blue)};
}

}  // namespace

TextColours TextColoursOf(const emu::Machine& machine) {
    TextColours colours{};
    for (uint8_t c = 0; c < colours.size(); ++c) colours[c] = ShownDacColour(machine, c);
    return colours;
}

int DarkeningShift(const TextColours& before, const TextColours& now) {
    // Tested before AllBlack, so a screen that was black already counts as unchanged, not as a
    // fade to black.
    if (before == now) return 0;
    if (AllBlack(now)) return kShiftToBlack;
    // The smallest shift that fits all 16 colours wins: a channel going from 42 to 10 fits 2, but
    // one colour that disagrees rules that shift out.
    for (int shift = 1; shift < 6; ++shift) {
        bool all = true;
        for (size_t c = 0; c < now.size() && all; ++c) all = now[c] == Shifted(before[c], shift);
        if (all) return shift;
    }
    return 0;
}

PaletteFollower::PaletteFollower(TerminalPalette& palette, const StartColours& start,
                                 emu::Machine& machine)
    : palette_(palette), startForeground_(start.foreground), startBackground_(start.background) {
    for (uint8_t c = 0; c < 16; ++c) {
        const std::optional<Rgb8>& colour = start.slots[AnsiSlotOfTextColour(c)];
        // The mask keeps the DAC index within 0-63. Text colours whose palette registers select
        // the same entry share it, and the last one written stays.
        if (colour) machine.SetDac(machine.PaletteRegister(c) & 0x3F, SixBitColour(*colour));
    }
    // Read back after the DAC writes, so start_ holds the 6-bit values that later comparisons will
    // meet.
    start_ = shown_ = beforeFade_ = TextColoursOf(machine);
}

std::string PaletteFollower::SlotChange(uint8_t textColour, emu::Rgb colour) const {
    const uint8_t slot = AnsiSlotOfTextColour(textColour);
    // Going back to the start uses PutBackSlot because the 6-bit value has lost the low bits of
    // the terminal's own colour.
    return colour == start_[textColour] ? palette_.PutBackSlot(slot)
                                        : palette_.SetSlot(slot, EightBitColour(colour));
}

bool PaletteFollower::DefaultColoursTold() const {
    // Default colours the terminal did not tell are left alone: nothing could put them back
    // (osc/quirks.h: quirk::kDefaultColoursNeitherToldNorReset).
    return startForeground_ && startBackground_;
}

std::string PaletteFollower::DarkenedDefaults(bool onlyChanged) const {
    if (!DefaultColoursTold()) return "";
    const Rgb8 foreground = DarkenedDefault(*startForeground_, fadeShift_);
    const Rgb8 background = DarkenedDefault(*startBackground_, fadeShift_);
    auto changed = [onlyChanged](Rgb8 colour, const std::optional<Rgb8>& shown) {
        return onlyChanged && shown == colour ? std::nullopt : std::optional<Rgb8>(colour);
    };
    return palette_.SetDefaultColours(changed(foreground, foregroundShown_),
                                      changed(background, backgroundShown_));
}

std::string PaletteFollower::PutBackDefaults() const {
    return DefaultColoursTold() ? palette_.PutBackDefaultColours() : "";
}

std::string PaletteFollower::Follow(const emu::Machine& machine) {
    const TextColours now = TextColoursOf(machine);
    std::string text;
    for (uint8_t c = 0; c < now.size(); ++c) {
        if (now[c] != shown_[c]) text += SlotChange(c, now[c]);
    }
    shown_ = now;
    const int shift = DarkeningShift(beforeFade_, now);
    // Stays fixed during a fade so that each step is measured from the full colours: 40, 20, 10
    // gives shifts 1 and then 2. Moved along with the fade, it would give 1 twice.
    if (shift == 0) beforeFade_ = now;
    if (shift != fadeShift_) {
        const bool wasFading = fadeShift_ != 0;
        fadeShift_ = shift;
        if (shift == 0) {
            text += PutBackDefaults();
            foregroundShown_.reset();
            backgroundShown_.reset();
        } else if (DefaultColoursTold()) {
            // Compares with the defaults shown at the previous step, so fadeShift_ must be new
            // already and the two shown values still old.
            text += DarkenedDefaults(wasFading);
            foregroundShown_ = DarkenedDefault(*startForeground_, shift);
            backgroundShown_ = DarkenedDefault(*startBackground_, shift);
        }
    }
    if (text.empty()) return text;
    changesUnshown_ = true;
    return text + palette_.ShowChanges();
}

void PaletteFollower::ChangesWritten() {
    if (changesUnshown_) palette_.ShowWrittenChanges();
    changesUnshown_ = false;
}

std::string PaletteFollower::PutBackText() const {
    // Outside a fade shown_ equals beforeFade_, so there is nothing to undo.
    if (fadeShift_ == 0) return "";
    std::string text;
    for (uint8_t c = 0; c < shown_.size(); ++c) {
        if (beforeFade_[c] != shown_[c]) text += SlotChange(c, beforeFade_[c]);
    }
    return text + PutBackDefaults() + palette_.ShowChanges();
}

std::string PaletteFollower::ResumeText() const {
    if (fadeShift_ == 0) return "";
    std::string text;
    for (uint8_t c = 0; c < shown_.size(); ++c) {
        if (beforeFade_[c] != shown_[c]) text += SlotChange(c, shown_[c]);
    }
    // Both defaults are sent, with false, because PutBackText has restored them on the terminal
    // while foregroundShown_ and backgroundShown_ still hold the darkened ones.
    return text + DarkenedDefaults(false) + palette_.ShowChanges();
}

std::string PaletteFollower::PutBack(const emu::Machine& machine) {
    std::string text = Follow(machine) + PutBackText();
    if (!text.empty()) changesUnshown_ = true;
    shown_ = beforeFade_;
    // With the shift at 0, PutBackText and ResumeText give nothing until Follow meets another
    // fade.
    fadeShift_ = 0;
    foregroundShown_.reset();
    backgroundShown_.reset();
    return text;
}
