// SPDX-License-Identifier: MIT
// Writing SGR sequences.
#include "host/terminal/sgr.h"

// Builds SGR sequences from renditions: RenditionChange gathers the codes that differ, and this
// wraps them in ESC [ and m. WholeRendition is the same change from an unknown start. After a
// blank, inForce can differ from the rendition asked for, so it is what the next change must start
// from.
std::string SelectGraphicRendition(std::string_view parameters) {
    std::string text = "\x1b[";
    text += parameters;
    return text + 'm';
}

std::string RenditionChange(const std::optional<TerminalRendition>& from,
                            const TerminalRendition& to, bool blank,
                            TerminalRendition& inForce) {
    inForce = to;
    if (to == TerminalRendition{}) return from == to ? "" : kDefaultRendition;
    std::string parameters;
    auto add = [&parameters](int code) { parameters += ';' + std::to_string(code); };
    if (!from) {
        parameters = "0";  // from nothing known: all of it
        if (to.foreground) add(*to.foreground);
        if (to.background) add(*to.background);
        if (to.blinking) add(5);
        return SelectGraphicRendition(parameters);
    }
    if (blank) {
        // Nothing is sent for these two, so the old values stay in force: a blank wanting 32 after
        // 31 leaves 31.
        inForce.foreground = from->foreground;
        inForce.blinking = from->blinking;
    } else {
        if (to.foreground != from->foreground) add(to.foreground.value_or(39));
        if (to.blinking != from->blinking) add(to.blinking ? 5 : 25);
    }
    if (to.background != from->background) add(to.background.value_or(49));
    // Drops the leading separator: ";31;5" becomes "31;5".
    return parameters.empty() ? "" : SelectGraphicRendition(parameters.substr(1));
}

std::string WholeRendition(const TerminalRendition& rendition) {
    TerminalRendition inForce;
    return RenditionChange(std::nullopt, rendition, false, inForce);
}
