// SPDX-License-Identifier: MIT
// Asks the terminal on standard output for its 16 colours and its default foreground and
// background.
#pragma once

#include <array>
#include <optional>
#include <string>

// How long a round of questions may take. A terminal that answers, answers within a few
// milliseconds (its Device Attributes replies end the wait); for one that has not answered a
// round by then the program runs on a fresh emulated VGA instead, and one that has answered
// nothing by then is silent: nothing is waited for from it.
constexpr int kTerminalAnswerTimeLimitMs = 1000;
// How long after the questions the answers still owed by a terminal that has answered something
// are waited for before the program ends (or stops, Ctrl-Z), so that a slow terminal's late
// replies are read here rather than by the shell.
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
// Nothing comes back when a round was not answered within kTerminalAnswerTimeLimitMs, when the
// terminal does not show a colour set (it ignores sets, or answers nothing about them in that
// time), or when Ctrl-C or a signal broke the asking off: the run then shows its screen
// afterwards, as in emulated mode. The terminal is in raw mode (no echo, no line editing) while
// the answers are read, and after the questions while answers are still owed. Every byte read
// goes through the one tokenizer (input/terminal_input.h): replies are consumed whole, whatever
// their length or form; of the rest only what the user typed (keys.h: IsTypedKey) is given back
// to the terminal's input, where the system allows it (TIOCSTI), and no more than its queue
// holds. Reading stops once the keys typed exceed what is kept (a paste): the rest stays in the
// queue. A stop (Ctrl-Z) meanwhile waits until the answers owed are in; so does one while the
// program runs with answers still owed, taken where the program waits (TakeNotedStop of
// tty/ending_signals.h).
std::optional<ColourTexts> AskTerminalColours(int outputFd);

// Before the program ends: reads the answers still owed, until the last has come,
// kLateAnswerLimitMs have passed since the questions, or Ctrl-C or an ending signal breaks the
// wait off (what has come by then is read too), then puts the terminal's modes back and gives
// back the keys typed meanwhile; a stop meanwhile waits for that. Nothing to do when every
// question was answered or the terminal is silent.
void SettleTerminalAnswers();
