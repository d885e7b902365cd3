// Asks the terminal on standard output for its 16 colours and its default foreground and
// background.
#pragma once

#include <array>
#include <optional>
#include <string>

// How long the questions may take in all. A terminal that answers, answers within a few
// milliseconds (its Device Attributes replies end the wait); one that answers nothing costs this
// much and the program runs on a fresh emulated VGA instead.
constexpr int kTerminalAnswerTimeLimitMs = 1000;

// The colour texts a terminal answered, as it wrote them.
struct ColourTexts {
    std::array<std::optional<std::string>, 16> slots;  // in the terminal's slot order
    std::optional<std::string> foreground;
    std::optional<std::string> background;
};

// The terminal's colours as it answered them, each question followed by a Device Attributes
// request; a colour it did not answer is left empty (the terminal's default, whatever that is).
// Nothing when the terminal answered nothing within kTerminalAnswerTimeLimitMs, or when the
// terminal of standard output cannot be read (neither /dev/tty nor standard input is it). The
// terminal is in raw mode (no echo, no line editing) only while the answers are read.
std::optional<ColourTexts> AskTerminalColours(int outputFd);
