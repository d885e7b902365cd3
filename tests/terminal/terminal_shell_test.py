# SPDX-License-Identifier: MIT
"""What the user's shell gets after textpal on a terminal: no reply to textpal's questions, however
late the terminal sends it; the keys typed before and (where the system lets textpal give them
back) while the questions run; no questions at all from a textpal that is not the terminal's
foreground job; and --reset, which acts on the terminal only.
Usage: TEXTPAL=path /usr/bin/python3 -m unittest terminal_shell_test
"""
import math
import os
import re
import signal
import tempfile
import unittest

import fake_terminal as ft

TEXTPAL = os.environ["TEXTPAL"]
VGA_BLUE = b"0x00 0x00 0x2A"


def keys_can_be_given_back():
    """Whether the system lets a program put keys back into its terminal's input (TIOCSTI):
    not when the kernel's dev.tty.legacy_tiocsti is 0, unless the program runs as root."""
    try:
        with open("/proc/sys/dev/tty/legacy_tiocsti") as setting:
            return setting.read().strip() != "0" or os.geteuid() == 0
    except OSError:
        return True  # a kernel from before the setting allows it


def late_after_the_slots(seconds):
    """A terminal that answers the slots at once and the set probe's read-back late."""
    kind = ft.delayed(ft.XTERM, seconds)
    kind.prompt_questions = ft.SLOTS_AT_ONCE
    return kind


class LateAnswers(unittest.TestCase):
    def test_no_reply_reaches_the_shell(self):
        for delay in (1.5, 3):
            with self.subTest(delay=delay):
                run = ft.Terminal(TEXTPAL, late_after_the_slots(delay)).run(["/R", "1"])
                self.assertEqual(run.status, ("exit", 0))
                self.assertIn(VGA_BLUE, run.output)  # too late for the run: the emulated VGA
                self.assertEqual(run.left_for_shell, b"")
                self.assertNotIn(b"^[", run.output, "a reply echoed on the screen")
                self.assertEqual(run.modes_after, run.modes_before)

    def test_a_terminal_that_answered_nothing_in_time_is_not_waited_for(self):
        # A bare pseudo-terminal: the run is over about a second after the questions. A NUL
        # (no key: never given back) that comes 4 s after them finds textpal gone; had it waited
        # for late answers (5 s), it would have read it.
        run = ft.Terminal(TEXTPAL, ft.SILENT).run(
            ["/R", "1"], [ft.Action("questions", keys=b"\0", after=4)])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.left_for_shell, b"\0")

    def test_ctrl_c_or_a_signal_ends_the_wait_at_once(self):
        # The read-back comes 2 s after Ctrl-C or SIGTERM, which come as the wait for it begins,
        # well within the wait: ended at once, the wait leaves that answer for the shell.
        for name, how, status in (("Ctrl-C", dict(keys=b"\x03"), ("exit", 0)),
                                  ("SIGTERM", dict(signal_number=signal.SIGTERM),
                                   ("signal", signal.SIGTERM))):
            with self.subTest(signal=name):
                run = ft.Terminal(TEXTPAL, late_after_the_slots(math.inf)).run(
                    ["/R", "1"], [ft.Action(VGA_BLUE, answers_after=2, **how)])
                self.assertEqual(run.status, status)
                self.assertTrue(run.left_for_shell.startswith(b"\x1b]4;"), run.left_for_shell)
                self.assertEqual(run.modes_after, run.modes_before)


class RepliesThatAreNoKeys(unittest.TestCase):
    LONG = ft.Kind("long-reply", garbage=b"\x1b]4;1;" + b"x" * 300 + b";echo PWNED\n\x1b\\")
    ENDLESS = ft.Kind("endless-reply", unending=b"\x1b]4;1;rgb:" + b"y" * 200000)
    NOISY = ft.Kind("noisy", garbage=b"\0\0\x1b[12;5R\x1b[>41;330;0c")

    def test_no_part_of_a_reply_of_any_length_or_an_unknown_report_reaches_the_shell(self):
        for kind in (self.LONG, self.ENDLESS, self.NOISY):
            with self.subTest(kind=kind):
                run = ft.Terminal(TEXTPAL, kind).run(["/R", "1"])
                self.assertEqual(run.status, ("exit", 0))
                self.assertEqual(run.left_for_shell, b"")
                self.assertEqual(run.modes_after, run.modes_before)
                self.assertEqual(run.colours_after, run.colours_before)


class KeysTyped(unittest.TestCase):
    def test_keys_typed_before_textpal_asks_are_left_for_the_shell(self):
        run = ft.Terminal(TEXTPAL, ft.XTERM, keys_before=b"echo hi\r").run(["/R", "1"])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.questions, 0, "asked although keys were waiting")
        self.assertEqual(run.left_for_shell, b"echo hi\n")  # the terminal's Enter, as read

    @unittest.skipUnless(keys_can_be_given_back(), "the system keeps programs from giving keys back")
    def test_keys_typed_while_textpal_asks_are_given_back_to_the_shell(self):
        # Letters, an arrow key and F1, among replies that can and cannot be read.
        keys = b"ls -l\x1b[A\x1bOP"
        for kind in (ft.XTERM, ft.GARBAGE):
            with self.subTest(kind=kind):
                run = ft.Terminal(TEXTPAL, kind).run(["/R", "1"], [ft.Action("questions", keys=keys)])
                self.assertEqual(run.status, ("exit", 0))
                self.assertEqual(run.left_for_shell, keys)


    def test_keys_typed_while_the_program_runs_are_left_for_the_shell(self):
        run = ft.Terminal(TEXTPAL, ft.XTERM).run(["/F", "0"], [ft.Action("drawn", keys=b"make\r")])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.left_for_shell, b"make\n")

    @unittest.skipUnless(keys_can_be_given_back(), "the system keeps programs from giving keys back")
    def test_keys_typed_while_late_answers_are_awaited_are_given_back(self):
        # The run's output is out; textpal waits for the last answers of a slow terminal.
        run = ft.Terminal(TEXTPAL, late_after_the_slots(1.5)).run(
            ["/R", "1"], [ft.Action("drawn", keys=b"make\r")])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.left_for_shell, b"make\n")


class Floods(unittest.TestCase):
    def test_a_paste_or_a_flood_during_the_questions_stays_in_the_terminals_input(self):
        # textpal stops reading at a key behind which more waits than any replies take, or at
        # the latest once 256 bytes of keys have come: the rest stays in the queue, and the
        # reading stops at once (a few hundred reads of a byte, not one a byte of the flood).
        # 1 MB of lines (a paste), 10 MB of one letter (a flood). The keys read are given back
        # after the rest, or lost where the queue has no room for them.
        for name, typed in (("paste", b"".join(b"echo %06d\r" % n for n in range(90000))),
                            ("flood", b"z" * 10_000_000)):
            with self.subTest(input=name):
                run = ft.Terminal(TEXTPAL, ft.SILENT).run(
                    ["/R", "1"], [ft.Action("questions", keys=typed)])
                self.assertEqual(run.status, ("exit", 0))
                self.assertLess(run.reads, 1000)
                left = run.left_for_shell.replace(b"\n", b"\r")  # the line discipline's ICRNL
                self.assertGreaterEqual(len(left), len(typed) - 256)
                # In order, but for the keys read (given back wherever the paste had got to):
                # the pieces of the input, and the lines of the paste, all there but 30 at most.
                pieces = typed.split(b"\r") if name == "paste" else [typed[n:n + 100] for n in
                                                                   range(0, len(typed), 100)]
                found, at = 0, 0
                for piece in pieces:
                    where = left.find(piece, at, at + len(piece) + 300)
                    if where >= 0:
                        found, at = found + 1, where + len(piece)
                self.assertGreaterEqual(found, len(pieces) - 30)


class NotTheForegroundJob(unittest.TestCase):
    def test_textpal_asks_nothing_and_runs_on_the_emulated_vga(self):
        for layout in ("background", "own-session"):
            with self.subTest(layout=layout):
                run = ft.Terminal(TEXTPAL, ft.XTERM, layout=layout).run(["/W", "1", "63", "0", "0", "/R", "1"])
                self.assertEqual(run.status, ("exit", 0))
                self.assertIsNone(run.stopped_by)
                self.assertEqual(run.questions, 0)
                self.assertIn(b"0x3F 0x00 0x00", run.output)
                self.assertEqual(run.colours_after, run.colours_before)
                self.assertEqual(run.left_for_shell, b"")


class StandardInputElsewhere(unittest.TestCase):
    # Standard output is the terminal, standard input is not.
    INPUTS = [("/dev/null", "/dev/null"), ("a pipe", b"")]

    def test_the_answers_are_read_through_dev_tty_when_standard_input_is_not_the_terminal(self):
        for name, stdin in self.INPUTS:
            with self.subTest(stdin=name):
                run = ft.Terminal(TEXTPAL, ft.XTERM, stdin=stdin).run(["/R", "1"])
                self.assertEqual(run.status, ("exit", 0))
                self.assertIn(b"0x04 0x08 0x32", run.output)  # the terminal's slot 4, as it told it
                self.assertEqual(run.left_for_shell, b"")
                self.assertEqual(run.modes_after, run.modes_before)

    def test_a_job_in_the_background_neither_asks_nor_takes_the_terminals_modes(self):
        # The terminal is no less the foreground job's for standard input being elsewhere: a
        # textpal that asked or set the modes here would be stopped (SIGTTOU) or read the
        # foreground job's input.
        for name, stdin in self.INPUTS:
            with self.subTest(stdin=name):
                run = ft.Terminal(TEXTPAL, ft.XTERM, layout="background", stdin=stdin).run(
                    ["/W", "1", "63", "0", "0", "/R", "1"])
                self.assertIsNone(run.stopped_by)
                self.assertEqual(run.status, ("exit", 0))
                self.assertEqual(run.questions, 0)
                self.assertIn(b"0x3F 0x00 0x00", run.output)
                self.assertEqual(run.colours_after, run.colours_before)
                self.assertEqual(run.modes_after, run.modes_before)


class Reset(unittest.TestCase):
    CHANGED = {4: "rgb:ffff/0000/0000"}

    def test_reset_puts_the_terminals_own_colours_back_whatever_its_output_is(self):
        with tempfile.TemporaryDirectory() as folder:
            for output_file in (None, os.path.join(folder, "out")):
                with self.subTest(output_file=output_file):
                    run = ft.Terminal(TEXTPAL, ft.XTERM, output_file=output_file,
                                      changed_slots=self.CHANGED).run(["--reset"])
                    self.assertEqual(run.status, ("exit", 0))
                    self.assertEqual(run.colours_after[0], tuple(ft.START_SLOTS))
                    if output_file:
                        with open(output_file, "rb") as written:
                            self.assertEqual(written.read(), b"")

    def test_reset_leaves_nothing_on_the_screen_of_a_terminal_that_ignores_it(self):
        # rxvt-unicode shows the backslash of ESC \\ after an OSC it does not know.
        run = ft.Terminal(TEXTPAL, ft.URXVT_RESETS).run(["--reset"])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.shown_backslashes, 0)

    def test_reset_writes_nothing_to_a_terminal_that_takes_no_escape_sequences(self):
        for name, value in (("NO_COLOR", "1"), ("TERM", "dumb")):
            with self.subTest(variable=name):
                environment = dict(os.environ, TERM="xterm")
                environment[name] = value
                run = ft.Terminal(TEXTPAL, ft.XTERM, changed_slots=self.CHANGED,
                                  environment=environment).run(["--reset"])
                self.assertNotEqual(run.status, ("exit", 0))
                self.assertNotIn(b"\x1b", run.output)
                self.assertIn(b"textpal:", run.output)  # standard error says why
                self.assertEqual(run.colours_after, run.colours_before)


if __name__ == "__main__":
    unittest.main()
