// SPDX-License-Identifier: MIT
// The signals that end or stop textpal from outside (kill, timeout, a closed tab, Ctrl-\,
// Ctrl-Z): the user's terminal is put back before the program ends or stops.
#pragma once

// From now on SIGTERM, SIGHUP and SIGQUIT put the terminal back (terminal_restore) and then end
// the program as the signal does by default, so that its exit status tells the signal; SIGTSTP
// puts it back, stops the program, and when the program is continued brings the run's colours
// and modes back, so that a fade goes on from where it was.
void CatchEndingSignals();
