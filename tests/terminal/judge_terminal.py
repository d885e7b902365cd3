#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Judges what terminal_checks.sh saw on one terminal, a verdict for each thing a user does.

    judge_terminal.py RESULTS

Prints the mode terminal_checks.sh found ("mode live": the terminal shows colours set by OSC 4,
so textpal is to work on its colours live; "mode emulated": it does not, so textpal is to show
its screen afterwards as in emulated mode), then one line a column of the terminal table:
"/W ok", "/F FAIL: <why>", "--reset n/a: <what the terminal cannot do>", ... Exits 1 when any
verdict is a failure.

Colours read back are rgb:rr/gg/bb (ask_colour and screen_pixel.py give the top 8 bits). A
colour "darkened by the fade" is one of textpal's own steps: the colour cut to the VGA's 6 bits,
shifted right by 1 to 8 bits, widened back to 8 bits (v << 2 | v >> 4); from the sixth step on
that is black, which the fade holds for its last three steps.
"""
import sys

COLUMNS = ["/W", "/R", "/T", "/F", "Ctrl-C", "--reset", "input"]
BRIGHT_RED = "rgb:ff/00/00"
VGA_BLUE = "0x00 0x00 0x2A"


def channels(text):
    if not text or not text.startswith("rgb:"):
        return None
    try:
        return [int(part, 16) for part in text[4:].split("/")]
    except ValueError:
        return None


def darkenings(text):
    """Every colour textpal's fade shows for the colour text on its way to black, black too."""
    rgb = channels(text)
    if rgb is None:
        return set()
    found = set()
    for shift in range(1, 9):
        six = [(v >> 2) >> shift for v in rgb]
        found.add("rgb:" + "/".join(f"{(v << 2 | v >> 4):02x}" for v in six))
    return found


def darker(text, than):
    one, other = channels(text), channels(than)
    return one is not None and other is not None and one != other and all(
        a <= b for a, b in zip(one, other))


def six_bit_line(text):
    """/T's "RGB Value" for a colour the terminal answered: its channels cut to 6 bits."""
    rgb = channels(text)
    return ",".join(f"{v >> 2:02X}" for v in rgb) if rgb else "00,00,2A"


class Judge:
    def __init__(self, values):
        self.values = values
        self.problems = {column: [] for column in COLUMNS}
        self.unable = {}  # columns the terminal itself cannot do, and why
        self.pixels = values.get("initial-pixel", "none") != "none"

    def get(self, name):
        return self.values.get(name, "(missing)")

    def expect(self, column, name, wanted):
        if self.get(name) != wanted:
            self.problems[column].append(f"{name} is {self.get(name)}, not {wanted}")

    def expect_that(self, column, name, holds, what):
        if not holds(self.get(name)):
            self.problems[column].append(f"{name} {self.get(name)} is not {what}")

    def live(self):
        """Whether the checks found that the terminal shows a colour set by OSC 4 (by its pixels
        where they can be seen, since they tell when its answers do not, else by its answer)."""
        return self.get("mode") == "live"

    def fade(self, column, run, interrupted):
        self.expect(column, f"{run}-exit", "255" if interrupted else "0")
        if not self.live():
            return
        self.expect_that(column, f"{run}-halfway-4",
                         lambda v: darker(v, self.get(f"{run}-before-4")), "darker than before")
        # The default colours fade with the slots where the terminal tells them: one that does
        # not (rxvt-unicode) could not have them put back, and keeps them.
        if channels(self.get(f"{run}-before-fg")) and channels(self.get(f"{run}-before-bg")):
            self.expect_that(column, f"{run}-halfway-fg",
                             lambda v: darker(v, self.get(f"{run}-before-fg")),
                             "darker than before")
        for what in ("4", "fg", "bg"):
            self.expect(column, f"{run}-after-{what}", self.get(f"{run}-before-{what}"))
        if self.pixels:
            before = self.get(f"{run}-before-pixel")
            self.expect_that(column, f"{run}-halfway-pixel", lambda v: v in darkenings(before),
                             f"slot 4 ({before}) darkened by the fade")
            self.expect(column, f"{run}-after-pixel", before)

    def judge(self):
        self.expect("input", "done", "yes")
        for name, value in self.values.items():
            if name.startswith("left-") and value != "none":
                self.problems["input"].append(f"{name[5:]} left {value}")
        self.expect("--reset", "reset-exit", "0")
        self.expect("/W", "write-exit", "0")
        self.expect("/R", "read-exit", "0")
        self.expect("/T", "table-exit", "0")
        self.expect("/W", "write-table-exit", "0")
        self.expect("/W", "write-table-line", "3F,00,00")
        if self.live():
            self.expect("/W", "write-4", BRIGHT_RED)
            if self.pixels:
                self.expect("/W", "write-pixel", BRIGHT_RED)
            self.expect("/R", "read-line", "0x3F 0x00 0x00")
            # Colour 1's DEMO TEXT in the terminal's slot 4, now bright red.
            self.expect_that("/W", "write-table-demo", lambda v: "34" in v.split(";"),
                             "drawn in slot 4 (SGR 34)")
            # What the terminal can put back at all: slots (OSC 104;n), default colours (OSC 110,
            # 111). rxvt-unicode does neither, so nothing can give it its own colours back.
            if self.get("resets-4") != self.get("initial-4"):
                self.unable["--reset"] = "the terminal puts back no slot (OSC 104;n)"
            else:
                self.expect("--reset", "reset-4", self.get("initial-4"))
                if self.pixels:
                    self.expect("--reset", "reset-pixel", self.get("initial-pixel"))
            for what in ("fg", "bg"):
                if self.get(f"defaults-{what}") == self.get(f"initial-{what}"):
                    self.expect("--reset", f"reset-{what}", self.get(f"initial-{what}"))
            self.expect("/T", "table-line", six_bit_line(self.get("reset-4")))
            self.expect("/T", "table-emulated", "no")
        else:
            # Colours set are not shown: the run is to be drawn afterwards as in emulated mode,
            # on the VGA's own colours.
            self.expect("/W", "write-table-emulated", "yes")
            # Colour 1's DEMO TEXT in bright red, as 24-bit or as the 256-colour palette's red.
            self.expect_that("/W", "write-table-demo",
                             lambda v: "38;2;255;0;0" in v or "38;5;196;" in v + ";",
                             "bright red text")
            self.expect("/R", "read-line", VGA_BLUE)
            self.expect("/T", "table-line", "00,00,2A")
            self.expect("/T", "table-emulated", "yes")
        self.fade("/F", "fade", interrupted=False)
        self.fade("Ctrl-C", "break", interrupted=True)
        print("mode", self.get("mode"))
        for column in COLUMNS:
            problems = self.problems[column]
            if problems:
                print(column, "FAIL: " + "; ".join(problems))
            else:
                print(column, f"n/a: {self.unable[column]}" if column in self.unable else "ok")
        return 0 if not any(self.problems.values()) else 1


def main():
    values = {}
    with open(sys.argv[1], encoding="utf-8", errors="replace") as results:
        for line in results:
            name, _, value = line.rstrip("\n").partition(" ")
            values.setdefault(name, value)
    return Judge(values).judge()


if __name__ == "__main__":
    sys.exit(main())
