// SPDX-License-Identifier: MIT
// The terminal palette of xterm-like terminals, through OSC 4, 10, 11 and their resets.
#include "host/terminal/osc/osc_palette.h"

#include "host/terminal/osc/osc_colours.h"

// Asks the terminal only while no answers are held: a later call reuses them, but after a failed
// asking it asks again. An empty result means no answers at all, while a single colour that was
// not told or could not be read is only left empty inside the result.
std::optional<StartColours> OscPalette::ReadStartColours() {
    if (!answers_ && outputFd_ != kNoTerminal) answers_ = AskTerminalColours(outputFd_);
    if (!answers_) return std::nullopt;
    auto parsed = [](const std::optional<std::string>& text) {
        return text ? ParseColourText(*text) : std::nullopt;
    };
    StartColours colours;
    for (size_t slot = 0; slot < colours.slots.size(); ++slot) {
        colours.slots[slot] = parsed(answers_->slots[slot]);
        // A slot is put back in the terminal's words only when they could be read.
        if (!colours.slots[slot]) answers_->slots[slot].reset();
    }
    colours.foreground = parsed(answers_->foreground);
    colours.background = parsed(answers_->background);
    return colours;
}

std::string OscPalette::SetSlot(uint8_t ansiSlot, Rgb8 colour) {
    return SetSlotColour(ansiSlot, ColourText(colour));
}

// The slot must be below 16, as the array is indexed unchecked. Before any answers are held, or
// for a slot without a text, the reset is sent.
std::string OscPalette::PutBackSlot(uint8_t ansiSlot) {
    // The conditional yields a temporary, which this const reference keeps alive until the return.
    const std::optional<std::string>& text = answers_ ? answers_->slots[ansiSlot] : std::nullopt;
    return text ? SetSlotColour(ansiSlot, *text) : ResetSlotColour(ansiSlot);
}

std::string OscPalette::SetDefaultColours(std::optional<Rgb8> foreground,
                                          std::optional<Rgb8> background) {
    // A colour not given adds nothing, so with neither the result is an empty string.
    return (foreground ? SetDefaultColour(true, ColourText(*foreground)) : "") +
           (background ? SetDefaultColour(false, ColourText(*background)) : "");
}

std::string OscPalette::PutBackDefaultColours() {
    auto putBack = [](const std::optional<std::string>& text, bool foreground) {
        return text ? SetDefaultColour(foreground, *text) : ResetDefaultColour(foreground);
    };
    // With no answers held, this empty set stands in, so both colours take the reset path.
    const ColourTexts none;
    const ColourTexts& answers = answers_ ? *answers_ : none;
    return putBack(answers.foreground, true) + putBack(answers.background, false);
}

std::string OscPalette::Reset() { return ResetAllColours(); }
