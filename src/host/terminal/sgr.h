// SPDX-License-Identifier: MIT
// Select Graphic Rendition (SGR), the one writer of the terminal's colours and blinking for text:
// the live screen's changes and the transcript's colours.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The default rendition, whole: also what a signal handler sends, so it is a plain array.
inline constexpr char kDefaultRendition[] = "\x1b[0m";

// ESC [ parameters m.
std::string SelectGraphicRendition(std::string_view parameters);

// A rendition as SGR gives it: colour codes (30-37 or 90-97, 40-47 or 100-107; nothing for the
// terminal's default colours) and blinking.
struct TerminalRendition {
    std::optional<int> foreground;
    std::optional<int> background;
    bool blinking = false;
    bool operator==(const TerminalRendition&) const = default;
};

// The shortest SGR sequence that takes the terminal from a rendition (not known: nothing) to
// another: only what differs, and for a blank, whose foreground and blinking do not show, only
// its background. Gives the rendition then in force.
std::string RenditionChange(const std::optional<TerminalRendition>& from,
                            const TerminalRendition& to, bool blank,
                            TerminalRendition& inForce);

// The whole SGR sequence for a rendition, from the default rendition on.
std::string WholeRendition(const TerminalRendition& rendition);
