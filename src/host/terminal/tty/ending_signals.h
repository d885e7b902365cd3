// SPDX-License-Identifier: MIT
// The signals that end or stop textpal from outside (kill, timeout, a closed tab, Ctrl-\,
// Ctrl-Z): the user's terminal is put back before the program ends or stops.
#pragma once

#include <optional>

// From now on SIGTERM, SIGHUP and SIGQUIT put the terminal back (terminal_restore) and then end
// the program as the signal does by default, so that its exit status tells the signal; SIGTSTP
// puts it back, stops the program, and when the program is continued brings the run's colours
// and modes back, so that a fade goes on from where it was.
void CatchEndingSignals();

// While one lives (the terminal's answers are being read), those signals are only noted: an
// ending signal breaks the reading off (EndingSignalNoted), a stop waits until the answers owed
// are in, so that no answer is left for the shell. They may overlap in any order: the ending
// signals noted take their course when the last one deferring them ends, the stop when the last
// one ends. kStops defers only stops.
class SignalsDeferred {
public:
    enum class Which { kAll, kStops };
    explicit SignalsDeferred(Which which = Which::kAll);
    ~SignalsDeferred();
    SignalsDeferred(const SignalsDeferred&) = delete;
    SignalsDeferred& operator=(const SignalsDeferred&) = delete;

private:
    Which which_;
};

// Whether an ending signal (SIGTERM, SIGHUP, SIGQUIT), or a stop (SIGTSTP), waits to take its
// course.
bool EndingSignalNoted();
bool StopNoted();

// While one lives, a stop waits for something the program finishes in its own flow (the answers
// a slow terminal still owes while the program runs): it is only noted, and taken where the
// program waits (TakeNotedStop) once finish has run. Stops after that one take their course at
// once. One at a time.
class StopsTakenAtWaits {
public:
    explicit StopsTakenAtWaits(void (*finish)());
    ~StopsTakenAtWaits();
    StopsTakenAtWaits(const StopsTakenAtWaits&) = delete;
    StopsTakenAtWaits& operator=(const StopsTakenAtWaits&) = delete;

private:
    friend void TakeNotedStop();
    void (*finish_)();
    std::optional<SignalsDeferred> stops_;
};

// Where the program waits (for a timer tick, for a key): a stop noted while a StopsTakenAtWaits
// lives takes its course now, after that one's finish. Nothing otherwise.
void TakeNotedStop();
// Readable while such a stop is noted and not yet taken (for poll); -1 when no StopsTakenAtWaits
// lives or its stop has been taken.
int StopWakeFd();
