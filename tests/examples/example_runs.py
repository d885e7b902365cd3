#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The runs of the example programs: the keys each run types, ahead into the BIOS keyboard
buffer in DOSBox, in QEMU and on the emulated PC (tests/dos, tests/qemu), and into tmux for the
Linux program (tests/examples/examples_in_tmux.sh), and the screen the emulated PC shows after
them, for the Linux program's to be compared with.

EXAMPLE_RUNS gives, per example (its DOS name), its runs; a run is a list of keys, a key a pair
of its BIOS key word (scan code high, character low, as the enhanced keyboard's BIOS stores it)
and its name for tmux's send-keys.

The phone book runs one key script cut at three points: after the first keys a menu is pulled
down over the scrolled list, after the next ones an edit dialog is open with the block cursor,
after the last ones an entry is saved and another deleted. Each run ends at its point with
Alt-X, which leaves the screen as it is, so that the screens at the three points can be
compared. The BIOS buffer holds 15 keys: the longest run must fit.

  example_runs.py tmux NAME N
      prints the tmux key names of run N (from 1) of example NAME
  example_runs.py screen RUNNER NAME N
      runs run N of example NAME on the emulated PC from power-on (RUNNER: emu_scenario built
      with the example) and prints its screen as text, a line a row, trailing blanks dropped, as
      tmux's capture-pane shows one
"""

import os
import subprocess
import sys
import tempfile

ALT_X = (0x2D00, "M-x")

PHONE_BOOK_SCRIPT = [
    (0x51E0, "NPage"), (0x50E0, "Down"), (0x4400, "F10"), (0x4DE0, "Right"),  # Entry menu
    (0x1C0D, "Enter"), (0x0F09, "Tab"), (0x0E08, "BSpace"), (0x0A39, "9"),    # edit the phone
    (0x52E0, "IC"),                                                           # overwriting
    (0x1C0D, "Enter"), (0x47E0, "Home"), (0x53E0, "DC"), (0x1579, "y"),       # save, delete
]
PHONE_BOOK_POINTS = (4, 9, 13)

EXAMPLE_RUNS = {
    "HELLO": [[]],
    # A letter, F1, the cursor block's up arrow, Enter and Delete before Esc.
    "KEYVIEW": [[(0x1E61, "a"), (0x3B00, "F1"), (0x48E0, "Up"), (0x1C0D, "Enter"),
                 (0x53E0, "DC"), (0x011B, "Escape")]],
    # The key that ends it.
    "WINDEMO": [[(0x1C0D, "Enter")]],
    "PHONES": [PHONE_BOOK_SCRIPT[:point] + [ALT_X] for point in PHONE_BOOK_POINTS],
}


def key_words(run):
    return [word for word, _ in run]


def keys_state(run):
    """The start state (STATE.COM's and emu_scenario's) that types the run's keys ahead, or None
    for no keys."""
    return "KEYS" + "".join(f"{key:04X}" for key in key_words(run)) if run else None


def emulated_screen(runner, run):
    """The screen rows (code page 437 bytes) the emulated PC shows after the run."""
    with tempfile.TemporaryDirectory() as work:
        state = keys_state(run)
        subprocess.run([runner, work] + ([f"+{state}"] if state else []) + [""], check=True)
        rows = []
        with open(os.path.join(work, "D1.TXT"), "rb") as dump:
            for line in dump.read().decode("latin-1").splitlines():
                name, _, value = line.partition("=")
                if name.startswith("row.") and name.endswith(".chars"):
                    rows.append(bytes.fromhex(value))
        return rows


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "tmux":
        print(" ".join(name for _, name in EXAMPLE_RUNS[sys.argv[2]][int(sys.argv[3]) - 1]))
        return 0
    if len(sys.argv) == 5 and sys.argv[1] == "screen":
        run = EXAMPLE_RUNS[sys.argv[3]][int(sys.argv[4]) - 1]
        for row in emulated_screen(sys.argv[2], run):
            # The glyphs of 20h-FEh but 7Fh are code page 437's characters.
            print(row.decode("cp437").rstrip(" "))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
