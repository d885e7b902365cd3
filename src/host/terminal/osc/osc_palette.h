// SPDX-License-Identifier: MIT
// The terminal palette of xterm-like terminals: asked and set with OSC 4, 10 and 11, put back to
// the terminal's own with OSC 104, 110 and 111.
#pragma once

#include <optional>

#include "host/terminal/terminal_palette.h"
#include "host/terminal/osc/quirks.h"
#include "host/terminal/osc/terminal_query.h"

class OscPalette : public TerminalPalette {
public:
    // A terminal asked for its colours through outputFd when they are read.
    explicit OscPalette(int outputFd) : outputFd_(outputFd) {}
    // A terminal whose answers are known already: nothing is asked.
    explicit OscPalette(ColourTexts answers) : answers_(std::move(answers)) {}

    std::optional<StartColours> ReadStartColours() override;
    std::string SetSlot(uint8_t ansiSlot, Rgb8 colour) override;
    std::string PutBackSlot(uint8_t ansiSlot) override;
    std::string SetDefaultColours(std::optional<Rgb8> foreground,
                                  std::optional<Rgb8> background) override;
    std::string PutBackDefaultColours() override;
    std::string Reset() override;
    // quirk::kColourChangeDrawnOnMoreOutput: without it a /W would show only once the shell's
    // prompt came, and a fade not at all.
    std::string ShowChanges() override { return std::string(quirk::kShowChangesText); }

private:
    static constexpr int kNoTerminal = -1;
    int outputFd_ = kNoTerminal;
    // The colour texts as the terminal wrote them: a colour is put back in the terminal's own
    // words, and one it did not tell with a reset, never with a guess.
    std::optional<ColourTexts> answers_;
};
