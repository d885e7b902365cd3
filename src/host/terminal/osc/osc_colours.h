// SPDX-License-Identifier: MIT
// The colour control sequences of xterm-like terminals (OSC 4, 10, 11 and their resets), and
// colour texts as those terminals write them.
#pragma once

#include <stdint.h>

#include <optional>
#include <string>

#include "host/shared/rgb8.h"

// The operating system commands that ask for, set and reset colours.
namespace osc {
constexpr int kSlotColour = 4;            // 4;n;colour sets slot n, 4;n;? asks for it
constexpr int kForegroundColour = 10;     // the default foreground
constexpr int kBackgroundColour = 11;     // the default background
constexpr int kResetSlotColour = 104;     // 104;n resets slot n, 104 alone all 16
constexpr int kResetForegroundColour = 110;
constexpr int kResetBackgroundColour = 111;
}  // namespace osc

// Reads a colour text of the form rgb:R/G/B, each channel 1 to 4 hexadecimal digits, the same
// number in each (X11's form, which xterm and tmux answer with), to 8 bits a channel: the top
// eight bits of each; nothing when it is not one.
std::optional<Rgb8> ParseColourText(const std::string& text);
// "rgb:rr/gg/bb".
std::string ColourText(Rgb8 colour);

// Control sequences, each ended by ST (ESC \) but for the default colours' resets.
std::string SetSlotColour(uint8_t ansiSlot, const std::string& colourText);  // OSC 4
std::string ResetSlotColour(uint8_t ansiSlot);                              // OSC 104;n
std::string SetDefaultColour(bool foreground, const std::string& colourText);  // OSC 10 / 11
// OSC 110 / 111, ended by BEL (quirk::kUnknownOscShowsBackslash)
std::string ResetDefaultColour(bool foreground);
// All 16 slots, one by one, and both default colours back to the terminal's own (OSC 104;n,
// 110, 111).
std::string ResetAllColours();
// The question for a colour: OSC 4;n;? for slot n, OSC 10;? or 11;? for a default colour.
std::string AskColour(int oscNumber, uint8_t ansiSlot);
