// SPDX-License-Identifier: MIT
// Asks the terminal on standard output for its 16 colours and its default foreground and
// background.
#pragma once

#include <array>
#include <optional>
#include <string>

// How long the questions may hold the start. A terminal that answers, answers within a few
// milliseconds (its Device Attributes replies end the wait); for one that has not answered
// everything by then the program runs on a fresh emulated VGA instead.
constexpr int kTerminalAnswerTimeLimitMs = 1000;
// How long after the questions the answers still owed are waited for before the program ends,
// so that a slow terminal's late replies are read here rather than by the shell.
constexpr int kLateAnswerLimitMs = 5000;

// The colour texts a terminal answered, as it wrote them.
struct ColourTexts {
    std::array<std::optional<std::string>, 16> slots;  // in the terminal's slot order
    std::optional<std::string> foreground;
    std::optional<std::string> background;
};

// The terminal's colours as it answered them, each question followed by a Device Attributes
// request; a colour it did not answer is left empty (the terminal's default, whatever that is).
// The 16 slots are asked first, then one slot is set with a tiny change and read back (see
// set_probe.h), and only a terminal that shows it is asked for its default colours.
// Nothing is asked when textpal is not the terminal's foreground job (another process, the
// shell, may be reading it), when keys are waiting to be read (they stay for the shell), or when
// the terminal of standard output cannot be read (neither /dev/tty nor standard input is it).
// Nothing comes back when the terminal answered nothing within kTerminalAnswerTimeLimitMs, when
// it does not show a colour set (it ignores sets, or answers nothing about them in that time),
// or when a signal (Ctrl-C) broke the wait off: the run then shows its screen afterwards, as in
// emulated mode. The terminal is in raw mode (no echo, no line editing) while the answers are
// read, and after the wait while answers are still owed; keys typed meanwhile are given back to
// the terminal's input where the system allows it (TIOCSTI).
std::optional<ColourTexts> AskTerminalColours(int outputFd);

// Before the program ends: reads and drops the answers still owed, until the last has come or
// kLateAnswerLimitMs have passed since the questions, then puts the terminal's modes back and
// gives back the keys typed meanwhile. Nothing to do when every question was answered.
void SettleTerminalAnswers();
