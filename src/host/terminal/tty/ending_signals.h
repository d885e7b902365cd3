// SPDX-License-Identifier: MIT
// The signals that end or stop textpal from outside (kill, timeout, a closed tab, Ctrl-\,
// Ctrl-Z): the user's terminal is put back before the program ends or stops.
#pragma once

// From now on SIGTERM, SIGHUP and SIGQUIT put the terminal back (terminal_restore) and then end
// the program as the signal does by default, so that its exit status tells the signal; SIGTSTP
// puts it back, stops the program, and when the program is continued brings the run's colours
// and modes back, so that a fade goes on from where it was.
void CatchEndingSignals();

// While one lives (the terminal's answers are being read), those signals are only noted: an
// ending signal breaks the reading off (EndingSignalNoted), a stop waits until the answers owed
// are in, so that no answer is left for the shell. They nest; when the outermost ends, the
// signals noted take their course, the ending ones first. kStops defers only stops.
class SignalsDeferred {
public:
    enum class Which { kAll, kStops };
    explicit SignalsDeferred(Which which = Which::kAll);
    ~SignalsDeferred();
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;

private:
    bool endsBefore_;
    bool stopsBefore_;
};

// Whether an ending signal (SIGTERM, SIGHUP, SIGQUIT), or a stop (SIGTSTP), waits to take its
// course.
bool EndingSignalNoted();
bool StopNoted();
