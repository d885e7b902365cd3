# SPDX-License-Identifier: MIT
"""textpal on fake terminals that answer its questions in each way terminals do: it starts from
the colours a terminal tells and from the VGA's own where it tells none, runs on the emulated VGA
when the terminal answers nothing or too late, and whatever the terminal does, leaves the screen
free of echoed replies, the terminal's modes as they were and the default rendition in force.
Usage: TEXTPAL=path /usr/bin/python3 -m unittest terminal_answers_test
"""
import os
import re
import unittest

import fake_terminal as ft

TEXTPAL = os.environ["TEXTPAL"]
TERMINAL_BLUE = b"0x04 0x08 0x32"  # slot 4 of the fake terminals, cut to 6 bits
VGA_BLUE = b"0x00 0x00 0x2A"


def colour_read(run):
    found = re.findall(rb"0x[0-9A-F]{2} 0x[0-9A-F]{2} 0x[0-9A-F]{2}", run.output)
    return found[-1] if found else None


class EveryKindOfTerminal(unittest.TestCase):
    # kind, what /R 1 reads: the terminal's colour when it told it, else the VGA's
    CASES = [
        (ft.XTERM, TERMINAL_BLUE),
        (ft.XTERM_BEL, TERMINAL_BLUE),
        (ft.INDEXLESS, TERMINAL_BLUE),
        (ft.GARBAGE, TERMINAL_BLUE),
        (ft.TMUX, VGA_BLUE),
        (ft.NO_COLOURS, VGA_BLUE),
        (ft.URXVT, TERMINAL_BLUE),
        (ft.SILENT, VGA_BLUE),
        (ft.EIGHT_BIT, TERMINAL_BLUE),
        (ft.delayed(ft.XTERM, 0.6), TERMINAL_BLUE),
    ]

    def test_reads_what_the_terminal_tells_and_leaves_it_as_it_was(self):
        for kind, expected in self.CASES:
            with self.subTest(kind=kind):
                run = ft.Terminal(TEXTPAL, kind).run(["/R", "1"])
                self.assertEqual(run.status, ("exit", 0))
                self.assertEqual(colour_read(run), expected)
                self.assertGreater(run.questions, 0)
                self.assertNotIn(b"^[", run.output, "a reply echoed on the screen")
                self.assertNotIn(b"?1;2c", run.output, "a reply echoed on the screen")
                self.assertEqual(run.modes_after, run.modes_before)
                self.assertEqual(run.left_for_shell, b"")
                self.assertTrue(run.rendition_plain_at_end)
                self.assertEqual(run.colours_after, run.colours_before)


class ColoursOnTheTerminal(unittest.TestCase):
    def test_a_written_colour_goes_to_the_terminal_that_told_its_colours(self):
        for kind in (ft.XTERM, ft.TMUX):
            with self.subTest(kind=kind):
                run = ft.Terminal(TEXTPAL, kind).run(["/W", "1", "63", "0", "0"])
                self.assertEqual(run.status, ("exit", 0))
                slots_before, slots_after = run.colours_before[0], run.colours_after[0]
                self.assertEqual(slots_after[4], "rgb:ff/00/00")
                for slot in range(16):
                    if slot != 4:
                        self.assertEqual(slots_after[slot], slots_before[slot], slot)

    def test_a_terminal_that_tells_no_colour_is_left_alone(self):
        # Silent, or answering only the Device Attributes requests: it cannot show that it takes
        # a colour set, so the run is on the emulated VGA.
        for kind in (ft.SILENT, ft.NO_COLOURS):
            with self.subTest(kind=kind):
                run = ft.Terminal(TEXTPAL, kind).run(["/W", "1", "63", "0", "0", "/R", "1"])
                self.assertEqual(run.status, ("exit", 0))
                self.assertEqual(colour_read(run), b"0x3F 0x00 0x00")
                self.assertEqual(run.colours_after, run.colours_before)
                self.assertNotIn(b"\x1b]4;4;rgb", run.output)

    def test_answers_later_than_the_time_limit_are_not_taken(self):
        # The limit is 1 second a round of questions: answers that come 0.6 seconds after each
        # question are taken (above), 1.5 seconds after are too late, and the run is on the
        # emulated VGA.
        run = ft.Terminal(TEXTPAL, ft.delayed(ft.XTERM, 1.5)).run(["/R", "1"])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(colour_read(run), VGA_BLUE)
        self.assertEqual(run.modes_after, run.modes_before)


class WithoutDevTty(unittest.TestCase):
    def test_the_answers_are_read_from_standard_input_when_it_is_the_terminal(self):
        run = ft.Terminal(TEXTPAL, ft.XTERM, hide_dev_tty=True).run(["/R", "1"])
        if run.status == ("exit", ft.CANNOT_HIDE_DEV_TTY):
            self.skipTest("no mount namespace here to hide /dev/tty in")
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(colour_read(run), TERMINAL_BLUE)
        self.assertEqual(run.modes_after, run.modes_before)
        self.assertEqual(run.left_for_shell, b"")


class LeanOutput(unittest.TestCase):
    def test_the_attribute_grid_is_drawn_in_few_writes_and_bytes(self):
        # Budgets: each cell sends only the colour that differs from the cell before, and the
        # whole screen goes out in a write or two (it was 6,776 bytes in 1,024 writes).
        run = ft.Terminal(TEXTPAL, ft.XTERM).run(["/D"])
        self.assertEqual(run.status, ("exit", 0))
        self.assertLess(run.writes, 30)
        self.assertLess(len(run.output), 3500)  # what the terminal got (a sanitizer writes too)

    def test_a_fade_sends_each_colour_only_when_it_changes(self):
        run = ft.Terminal(TEXTPAL, ft.XTERM).run(["/F", "0"])
        self.assertEqual(run.status, ("exit", 0))
        after_questions = run.output[run.output.rfind(b"?\x1b\\\x1b[c"):]
        sets = re.findall(rb"\x1b\](4;\d+|10|11|104;\d+|110|111);?([^\x1b\x07]*)", after_questions)
        self.assertIn(b"11", [which for which, _ in sets], "the fade darkens the background")
        last = {}
        for which, colour in sets:
            self.assertNotEqual(last.get(which), colour, b"%s sent again unchanged" % which)
            last[which] = colour


class TheTerminalGoesAway(unittest.TestCase):
    def test_a_hang_up_during_the_questions_ends_the_run(self):
        # Also with SIGHUP ignored (nohup): the reading must see the hang-up and stop, and the
        # output it cannot write is an error.
        for ignore_hangup in (False, True):
            with self.subTest(ignore_hangup=ignore_hangup):
                run = ft.Terminal(TEXTPAL, ft.SILENT, ignore_hangup=ignore_hangup).run(
                    ["/R", "1"], [ft.Action("questions", hangup=True)])
                expected = {("exit", 74)} if ignore_hangup else {("exit", 74), ("signal", 1)}
                self.assertIn(run.status, expected)
                # Seen at once: a reading that spins until the time limit makes thousands of
                # reads; a whole run needs a few dozen.
                self.assertLess(run.reads, 200)


if __name__ == "__main__":
    unittest.main()
