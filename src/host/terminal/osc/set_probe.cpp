// SPDX-License-Identifier: MIT
// Finding out whether the terminal shows the colours it is told, by one slot set and read back.
#include "host/terminal/osc/set_probe.h"

#include "host/terminal/osc/osc_colours.h"
#include "host/terminal/osc/terminal_replies.h"

namespace {

constexpr Rgb8 kNearBlack = {0, 0, 1};

}  // namespace

SetProbe ChooseSetProbe(const ColourTexts& answers) {
    for (uint8_t slot = 0; slot < answers.slots.size(); ++slot) {
        const std::optional<std::string>& text = answers.slots[slot];
        const std::optional<Rgb8> colour = text ? ParseColourText(*text) : std::nullopt;
        if (!colour) continue;
        Rgb8 changed = *colour;
        changed.blue ^= 1;
        return {slot, changed, SetSlotColour(slot, *text)};
    }
    return {0, kNearBlack, ResetSlotColour(0)};  // quirk::kUnsetSlotsUnanswered
}

std::string SetProbeText(const SetProbe& probe) {
    return SetSlotColour(probe.ansiSlot, ColourText(probe.colour)) +
           AskColour(osc::kSlotColour, probe.ansiSlot) + kDeviceAttributesRequest;
}

bool SetShown(const SetProbe& probe, const std::optional<std::string>& answer) {
    return answer && ParseColourText(*answer) == probe.colour;
}
