// SPDX-License-Identifier: MIT
// Whether the terminal shows the colours it is told (quirk::kSetsNotShown). Found out by setting one slot to its own colour with a tiny
// change and reading it back once, before anything else is set.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include "host/shared/rgb8.h"
#include "host/terminal/osc/terminal_query.h"

struct SetProbe {
    uint8_t ansiSlot;
    Rgb8 colour;          // what the slot is set to while it is read back
    std::string putBack;  // what gives the slot back the colour it had
};

// The probe for a terminal that answered these slots: the first slot it told, with the lowest
// bit of its blue flipped, put back in the terminal's own words; when it told none
// (quirk::kUnsetSlotsUnanswered), slot 0 as near-black and put back with OSC 104;0.
SetProbe ChooseSetProbe(const ColourTexts& answers);

// What is sent first: the set, the question for the slot and a Device Attributes request that
// closes it. The put-back follows once the answer has come, not with them
// (quirk::kAnswerTakesLaterSets).
std::string SetProbeText(const SetProbe& probe);

// Whether the answer read back is the colour set (by its top eight bits a channel).
bool SetShown(const SetProbe& probe, const std::optional<std::string>& answer);
