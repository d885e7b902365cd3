/*
 * Turns the machine's current text colours into the control sequences that take the terminal from
 * what it was last told to what it should show now. The constructor loads the terminal's answers
 * into the DAC and keeps the result as the starting snapshot. Each Follow compares a new snapshot
 * with shown_ to find changed colours, and with beforeFade_ to tell a fade from an ordinary
 * change. The text is only returned, so the caller has to send each piece in order for shown_ to
 * stay true.
 */
#include "host/terminal_palette.h"

namespace {

constexpr uint8_t kForegroundColour = 7;
constexpr uint8_t kBackgroundColour = 0;
// Shifting an 8-bit channel right by 8 gives 0, so the default colours go fully black too.
constexpr int kAllBlack = 8;

emu::Rgb Shifted(emu::Rgb colour, int shift) {
    return {static_cast<uint8_t>(colour.red >> shift), static_cast<uint8_t>(colour.green >> shift),
            static_cast<uint8_t>(colour.blue >> shift)};
}

bool AllBlack(const std::array<emu::Rgb, 16>& colours) {
    for (const emu::Rgb& colour : colours) {
        if (colour != emu::Rgb{0, 0, 0}) return false;
    }
    return true;
}

// A default colour darkened as far as the text colours are: the terminal's own colour shifted
// as they are, or, for one it did not answer, the text colour it goes with as it is now.
std::string DarkenedDefault(const std::optional<std::string>& text, emu::Rgb textColourNow,
                            int shift) {
    const std::optional<TerminalRgb> colour = text ? ParseColourText(*text) : std::nullopt;
    // This colour already carries the fade, so it is not shifted again.
    if (!colour) return ColourText(EightBitColour(textColourNow));
    auto darken = [shift](uint8_t v) { return static_cast<uint8_t>(v >> shift); };
    return ColourText({darken(colour->red), darken(colour->green), darken(colour->blue)});
}

}  // namespace

std::array<emu::Rgb, 16> TextColours(const emu::Machine& machine) {
    std::array<emu::Rgb, 16> colours{};
    for (uint8_t c = 0; c < colours.size(); ++c) {
        colours[c] = machine.Dac(machine.PaletteRegister(c) & 0x3F);
    }
    return colours;
}

int DarkeningShift(const std::array<emu::Rgb, 16>& before, const std::array<emu::Rgb, 16>& now) {
    // Tested before the black case, so colours that were black all along give 0 and not 8.
    if (before == now) return 0;
    if (AllBlack(now)) return kAllBlack;
    // The smallest shift that fits every channel wins: 42 before and 10 now fails at 1 (21) and
    // fits at 2.
    for (int shift = 1; shift < 6; ++shift) {
        bool all = true;
        for (size_t c = 0; c < now.size() && all; ++c) all = now[c] == Shifted(before[c], shift);
        if (all) return shift;
    }
    return 0;
}

TerminalPalette::TerminalPalette(const TerminalColours& colours, emu::Machine& machine)
    : foregroundText_(colours.foreground), backgroundText_(colours.background) {
    for (uint8_t c = 0; c < 16; ++c) {
        const std::optional<std::string>& text = colours.slots[AnsiSlotOfTextColour(c)];
        const std::optional<TerminalRgb> rgb = text ? ParseColourText(*text) : std::nullopt;
        // A text that cannot be read counts as no answer, so the slot later goes back by a reset.
        if (!rgb) continue;
        startTexts_[c] = text;
        machine.SetDac(machine.PaletteRegister(c) & 0x3F, SixBitColour(*rgb));
    }
    // Read back after all the writes, because text colours may share a DAC entry, where the last
    // write stays.
    start_ = shown_ = beforeFade_ = TextColours(machine);
}

std::string TerminalPalette::SlotText(uint8_t textColour, emu::Rgb colour) const {
    const uint8_t slot = AnsiSlotOfTextColour(textColour);
    // The terminal's own text is exact where a converted colour is not: 81h is cut to 20h in 6
    // bits and would come back as 82h.
    if (colour == start_[textColour]) {
        return startTexts_[textColour] ? SetSlotColour(slot, *startTexts_[textColour])
                                       : ResetSlotColour(slot);
    }
    return SetSlotColour(slot, ColourText(EightBitColour(colour)));
}

std::string TerminalPalette::DefaultColoursText(const Colours& now) const {
    if (fadeShift_ == 0) {
        return (foregroundText_ ? SetDefaultColour(true, *foregroundText_)
                                : ResetDefaultColour(true)) +
               (backgroundText_ ? SetDefaultColour(false, *backgroundText_)
                                : ResetDefaultColour(false));
    }
    return SetDefaultColour(true, DarkenedDefault(foregroundText_, now[kForegroundColour],
                                                  fadeShift_)) +
           SetDefaultColour(false, DarkenedDefault(backgroundText_, now[kBackgroundColour],
                                                   fadeShift_));
}

std::string TerminalPalette::Follow(const emu::Machine& machine) {
    const Colours now = TextColours(machine);
    std::string text;
    for (uint8_t c = 0; c < now.size(); ++c) {
        if (now[c] != shown_[c]) text += SlotText(c, now[c]);
    }
    shown_ = now;
    const int shift = DarkeningShift(beforeFade_, now);
    // Stays put during a fade, so each step is measured from the undimmed colours and not from the
    // step before.
    if (shift == 0) beforeFade_ = now;
    if (shift != fadeShift_) {
        fadeShift_ = shift;
        text += DefaultColoursText(now);
    }
    return text;
}

std::string TerminalPalette::PutBack(const emu::Machine& machine) {
    std::string text = Follow(machine);
    if (fadeShift_ == 0) return text;
    for (uint8_t c = 0; c < shown_.size(); ++c) {
        if (beforeFade_[c] != shown_[c]) text += SlotText(c, beforeFade_[c]);
    }
    shown_ = beforeFade_;
    fadeShift_ = 0;
    return text + DefaultColoursText(shown_);
}
