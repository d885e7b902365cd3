// SPDX-License-Identifier: MIT
// The terminal's palette as the Linux program uses it, whatever kind of terminal it is: its
// colours at the start, and the control sequences that set, put back and reset them. One
// implementation a kind of terminal.
#pragma once

#include <stdint.h>

#include <array>
#include <optional>
#include <string>

#include "host/shared/rgb8.h"
#include "host/terminal/ansi_slot.h"

// The colours a terminal told at the start: its 16 slots in its own order, and its default
// foreground and background. A colour it did not tell is left empty.
struct StartColours {
    std::array<std::optional<Rgb8>, 16> slots;
    std::optional<Rgb8> foreground;
    std::optional<Rgb8> background;
};

class TerminalPalette {
public:
    virtual ~TerminalPalette() = default;

    // The terminal's colours; nothing when it tells none (the run then leaves them alone).
    virtual std::optional<StartColours> ReadStartColours() = 0;
    // What makes the terminal show colour in a slot.
    virtual std::string SetSlot(uint8_t ansiSlot, Rgb8 colour) = 0;
    // What gives a slot back the colour it had at the start, as the terminal itself had it.
    virtual std::string PutBackSlot(uint8_t ansiSlot) = 0;
    // What makes the terminal's default foreground and background these colours; one left out
    // stays as it is.
    virtual std::string SetDefaultColours(std::optional<Rgb8> foreground,
                                          std::optional<Rgb8> background) = 0;
    // What gives the default colours back the colours they had at the start.
    virtual std::string PutBackDefaultColours() = 0;
    // What puts every slot and the default colours back to the terminal's own defaults.
    virtual std::string Reset() = 0;
    // What the terminal needs after colour changes to show them on what is already drawn.
    virtual std::string ShowChanges() { return ""; }
    // At the end of the run, once everything else is sent: keeps the colours the run left beyond
    // it, where the terminal does not by itself.
    virtual void KeepColours() {}
    // How the terminal is told the colours of a text attribute.
    virtual Rendition TextRendition() const { return IndexedColours; }
};
