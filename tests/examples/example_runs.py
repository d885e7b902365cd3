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
  example_runs.py compare RUNNER NAME N CAPTURE
      runs run N of example NAME on the emulated PC from power-on (RUNNER: emu_scenario built
      with the example) and compares its screen cell for cell, characters and colours (a
      blank's background only), with the terminal's in CAPTURE (tmux's capture-pane -p -e -N,
      its top-left cells); prints the cells that differ and exits with 1 when some do
"""

import os
import re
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
    """The cells the emulated PC shows after the run, rows of (character as text, attribute),
    and whether attribute bit 7 blinks."""
    with tempfile.TemporaryDirectory() as work:
        state = keys_state(run)
        subprocess.run([runner, work] + ([f"+{state}"] if state else []) + [""], check=True)
        fields = {}
        with open(os.path.join(work, "D1.TXT"), "rb") as dump:
            for line in dump.read().decode("latin-1").splitlines():
                name, _, value = line.partition("=")
                fields[name] = value
    rows = []
    while f"row.{len(rows):02X}.chars" in fields:
        chars = bytes.fromhex(fields[f"row.{len(rows):02X}.chars"])
        attributes = bytes.fromhex(fields[f"row.{len(rows):02X}.attrs"])
        # The glyphs of 20h-FEh but 7Fh are code page 437's characters.
        rows.append(list(zip(chars.decode("cp437"), attributes)))
    return rows, fields.get("blink") == "01"


def vga_colour(ansi):
    """The VGA colour a terminal's colour index shows (the two orders swap red and blue)."""
    return (ansi & 0b1010) | (ansi & 1) << 2 | (ansi & 4) >> 2


def terminal_screen(capture, columns, rows):
    """The cells of tmux's capture-pane -p -e -N: rows of (character, the VGA attribute its
    colours and blinking stand for), the first columns of the first rows. tmux writes a colour
    where it changes, from one line to the next too."""
    screen = []
    fg, bg, blink = None, None, False
    for line in capture.split("\n")[:rows]:
        cells = []
        for match in re.finditer(r"\x1b\[([0-9;]*)m|(.)", line):
            if match.group(2) is not None:
                background = vga_colour(bg) if bg is not None else 0
                attribute = (vga_colour(fg) if fg is not None else 7) | (background & 7) << 4
                cells.append((match.group(2),
                              attribute | (0x80 if blink or background >= 8 else 0)))
                continue
            codes = [int(code) if code else 0 for code in match.group(1).split(";")]
            while codes:
                code = codes.pop(0)
                if code == 0:
                    fg, bg, blink = None, None, False
                elif code == 5:
                    blink = True
                elif code == 25:
                    blink = False
                elif 30 <= code <= 37 or 90 <= code <= 97:
                    fg = code % 10 + (8 if code >= 90 else 0)
                elif 40 <= code <= 47 or 100 <= code <= 107:
                    bg = code % 10 + (8 if code >= 100 else 0)
                elif code == 39:
                    fg = None
                elif code == 49:
                    bg = None
                elif code in (38, 48) and codes[:1] == [5]:
                    colour = codes[1] if len(codes) > 1 else 0
                    codes = codes[2:]
                    if code == 38:
                        fg = colour
                    else:
                        bg = colour
        screen.append(cells[:columns])
    return screen


def same_look(cell, seen, blinking):
    """Whether a terminal's cell looks as the PC's: the same character in the same colours; a
    blank shows no foreground, and no blinking."""
    if seen is None or cell[0] != seen[0]:
        return False
    if cell[0] != " ":
        return cell[1] == seen[1]
    shown_bits = 0x70 if blinking else 0xF0
    return cell[1] & shown_bits == seen[1] & shown_bits


def screen_differences(expected, shown, blinking):
    """Lines describing the cells in which two screens look different, at most 20."""
    differences = []
    for row, cells in enumerate(expected):
        shown_cells = shown[row] if row < len(shown) else []
        for column, cell in enumerate(cells):
            seen = shown_cells[column] if column < len(shown_cells) else None
            if not same_look(cell, seen, blinking):
                differences.append(f"  row {row + 1}, column {column + 1}: emulated PC "
                                   f"{cell[0]!r} {cell[1]:02X}h, terminal "
                                   + (f"{seen[0]!r} {seen[1]:02X}h" if seen else "nothing"))
    return differences[:20]


def main():
    if len(sys.argv) == 4 and sys.argv[1] == "tmux":
        print(" ".join(name for _, name in EXAMPLE_RUNS[sys.argv[2]][int(sys.argv[3]) - 1]))
        return 0
    if len(sys.argv) == 6 and sys.argv[1] == "compare":
        expected, blinking = emulated_screen(sys.argv[2],
                                             EXAMPLE_RUNS[sys.argv[3]][int(sys.argv[4]) - 1])
        with open(sys.argv[5], encoding="utf-8") as f:
            shown = terminal_screen(f.read(), len(expected[0]), len(expected))
        differences = screen_differences(expected, shown, blinking)
        print("\n".join(differences))
        return 1 if differences else 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main())
