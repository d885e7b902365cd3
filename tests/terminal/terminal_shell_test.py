# SPDX-License-Identifier: MIT
"""What the user's shell gets after textpal on a terminal: no reply to textpal's questions, however
late the terminal sends it; the keys typed before and (where the system lets textpal give them
back) while the questions run; no questions at all from a textpal that is not the terminal's
foreground job; and --reset, which acts on the terminal only.
Usage: TEXTPAL=path python3 -m unittest terminal_shell_test
"""
import os
import re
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


class LateAnswers(unittest.TestCase):
    def test_no_reply_reaches_the_shell(self):
        for delay in (1.5, 3):
            with self.subTest(delay=delay):
                run = ft.Terminal(TEXTPAL, ft.delayed(ft.XTERM, delay)).run(["/R", "1"])
                self.assertEqual(run.status, ("exit", 0))
                self.assertIn(VGA_BLUE, run.output)  # too late for the run: the emulated VGA
                self.assertEqual(run.left_for_shell, b"")
                self.assertNotIn(b"^[", run.output, "a reply echoed on the screen")
                self.assertEqual(run.modes_after, run.modes_before)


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
        run = ft.Terminal(TEXTPAL, ft.delayed(ft.XTERM, 1.5)).run(
            ["/R", "1"], [ft.Action("drawn", keys=b"make\r")])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.left_for_shell, b"make\n")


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
