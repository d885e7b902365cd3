# SPDX-License-Identifier: MIT
"""However a run of textpal on a terminal ends or pauses (a signal, Ctrl-C, Ctrl-\\, Ctrl-Z), the
terminal gets its colours, default colours, modes and rendition back.
Usage: TEXTPAL=path /usr/bin/python3 -m unittest terminal_endings_test
"""
import dataclasses
import os
import re
import signal
import unittest

import fake_terminal as ft

TEXTPAL = os.environ["TEXTPAL"]
MID_FADE = b"\x1b]11;rgb:"  # the fade darkens the default background: the fade is under way
# Slot 4 of the fake terminals as the fade's first step and its last set it (the questions set
# only slot 0, for the set probe).
FADE_FIRST_STEP = b"\x1b]4;4;rgb:08/10/65"
FADE_LAST_STEP = b"\x1b]4;4;rgb:00/00/00"
VGA_BLUE = b"0x00 0x00 0x2A"  # /R 1 on the emulated VGA: the run's output is out


class SignalsDuringAFade(unittest.TestCase):
    # how the signal comes, and how the run ends
    CASES = [
        ("SIGTERM", dict(signal_number=signal.SIGTERM), ("signal", signal.SIGTERM)),
        ("SIGHUP", dict(signal_number=signal.SIGHUP), ("signal", signal.SIGHUP)),
        ("Ctrl-\\", dict(keys=b"\x1c"), ("signal", signal.SIGQUIT)),
        ("Ctrl-C", dict(keys=b"\x03"), ("exit", 255)),
    ]

    def test_every_colour_and_mode_is_put_back_and_the_run_ends_as_the_signal_says(self):
        for name, how, status in self.CASES:
            with self.subTest(signal=name):
                run = ft.Terminal(TEXTPAL, ft.XTERM).run(["/F", "1"], [ft.Action(MID_FADE, **how)])
                self.assertEqual(run.status, status)
                self.assertEqual(run.colours_after, run.colours_before)
                self.assertEqual(run.modes_after, run.modes_before)
                self.assertTrue(run.rendition_plain_at_end)


class SignalsDuringTheQuestions(unittest.TestCase):
    def test_the_terminal_modes_are_put_back(self):
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_number):
                run = ft.Terminal(TEXTPAL, ft.SILENT).run(
                    ["/R", "1"], [ft.Action("questions", signal_number=signal_number)])
                self.assertEqual(run.status, ("signal", signal_number))
                self.assertEqual(run.modes_after, run.modes_before)

    def test_ctrl_c_ends_the_run_with_255_before_the_program_runs(self):
        # /R reads no key: it would run on to exit 0 if the run went on.
        for arguments in (["/W", "1", "63", "0", "0", "/F", "0"], ["/R", "1"]):
            with self.subTest(arguments=arguments):
                run = ft.Terminal(TEXTPAL, ft.SILENT).run(
                    arguments, [ft.Action("questions", keys=b"\x03")])
                self.assertEqual(run.status, ("exit", 255))
                self.assertEqual(run.modes_after, run.modes_before)
                self.assertNotIn(b"0x", run.output, "the program ran")

    def test_a_signal_during_the_set_probe_puts_the_probed_slot_back(self):
        # The slots are answered at once, the probe's read-back 0.8 s late: the signal comes
        # while the probed slot holds its changed colour.
        late = ft.delayed(ft.XTERM, 0.8)
        late.prompt_questions = ft.SLOTS_AT_ONCE
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_number):
                run = ft.Terminal(TEXTPAL, late).run(
                    ["/R", "1"], [ft.Action(b";rgb:", signal_number=signal_number)])
                self.assertEqual(run.status, ("signal", signal_number))
                self.assertEqual(run.colours_after, run.colours_before)
                self.assertEqual(run.modes_after, run.modes_before)


class ASignalWhileAProgramReadsKeys(unittest.TestCase):
    # A program on the console library reads its keys from the terminal in raw mode.
    @unittest.skipUnless(os.environ.get("KEYVIEW"), "no key-reading program given (KEYVIEW)")
    def test_the_terminal_modes_are_put_back(self):
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_number):
                run = ft.Terminal(os.environ["KEYVIEW"], ft.XTERM).run(
                    [], [ft.Action("raw", signal_number=signal_number)])
                self.assertEqual(run.status, ("signal", signal_number))
                self.assertEqual(run.modes_after, run.modes_before)
                self.assertTrue(run.rendition_plain_at_end)


class ASignalAfterDrawing(unittest.TestCase):
    def test_the_rendition_is_reset(self):
        # /B /D leaves blinking bright white on light grey in force; SIGTERM comes in the fade.
        run = ft.Terminal(TEXTPAL, ft.XTERM).run(
            ["/B", "/D", "/F", "1"], [ft.Action(MID_FADE, signal_number=signal.SIGTERM)])
        self.assertEqual(run.status, ("signal", signal.SIGTERM))
        self.assertTrue(re.search(rb"\x1b\[[0-9;]*5[;m]", run.output), "nothing blinking drawn")
        self.assertTrue(run.rendition_plain_at_end)
        self.assertEqual(run.colours_after, run.colours_before)


class CtrlZ(unittest.TestCase):
    def test_the_colours_come_back_while_stopped_and_the_fade_goes_on_after_fg(self):
        run = ft.Terminal(TEXTPAL, ft.XTERM).run(
            ["/F", "1"], [ft.Action(MID_FADE, keys=b"\x1a"), ft.Action("stopped", fg=True)])
        self.assertEqual(run.status, ("exit", 0))
        self.assertIsNotNone(run.colours_while_stopped, "not stopped")
        self.assertEqual(run.colours_while_stopped, run.colours_before)
        self.assertEqual(run.modes_while_stopped, run.modes_before)
        # After fg the colours are dark again as they were at the stop, and the fade goes on.
        before, after = run.output[:run.output_at_stop], run.output[run.output_at_stop:]
        slot4 = rb"\x1b\]4;4;(rgb:[0-9a-f/]+)"
        darkest_before_stop = re.findall(slot4, before)[-2]  # the last one puts it back
        self.assertEqual(re.findall(slot4, after)[0], darkest_before_stop)
        self.assertEqual(run.colours_after, run.colours_before)
        self.assertTrue(run.rendition_plain_at_end)


    def test_the_modes_come_back_while_stopped_during_the_questions(self):
        run = ft.Terminal(TEXTPAL, ft.SILENT).run(
            ["/R", "1"], [ft.Action("questions", keys=b"\x1a"), ft.Action("stopped", fg=True)])
        self.assertEqual(run.status, ("exit", 0))
        self.assertIsNotNone(run.modes_while_stopped, "not stopped")
        self.assertEqual(run.modes_while_stopped, run.modes_before)
        self.assertEqual(run.modes_after, run.modes_before)


class CtrlZWhileAnswersAreOwed(unittest.TestCase):
    # The stop waits until the answers owed are in, so that none is read by the shell (nor
    # echoed on the screen) while textpal is stopped. The user types "fg" once the terminal has
    # sent them all.
    LATE = ft.delayed(ft.XTERM, 1.5)
    LATE_PROBE = dataclasses.replace(LATE, prompt_questions=ft.SLOTS_AT_ONCE)
    LATE_DEFAULTS = dataclasses.replace(ft.delayed(ft.XTERM, 2.5),
                                        prompt_questions=ft.SLOTS_AND_PROBE_AT_ONCE)
    # The foreground colour's answer comes late, the background colour's never.
    STOPS_ANSWERING = dataclasses.replace(LATE_DEFAULTS,
                                          answered_questions=ft.SLOTS_AND_PROBE_AT_ONCE + 2)

    def stopped_and_continued(self, kind, arguments, moment):
        run = ft.Terminal(TEXTPAL, kind).run(
            arguments, [ft.Action(moment, keys=b"\x1a"),
                        ft.Action("stopped", fg=True, once_answered=True)])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.stops, 1)
        self.assertEqual(run.modes_while_stopped, run.modes_before)
        self.assertEqual(run.shell_read_while_stopped, b"")
        self.assertNotIn(b"^[", run.output, "a reply echoed on the screen")
        self.assertEqual(run.left_for_shell, b"")
        return run

    def test_no_reply_reaches_the_shell_whatever_the_moment_of_the_stop(self):
        cases = [("questions of a terminal answering 1.5 s late", self.LATE, "questions"),
                 ("set probe answered 1.5 s late", self.LATE_PROBE, b";rgb:"),
                 ("wait for the late answers", self.LATE_PROBE, VGA_BLUE)]
        for name, kind, moment in cases:
            with self.subTest(moment=name):
                self.stopped_and_continued(kind, ["/R", "1"], moment)

    def test_a_stop_in_the_middle_of_the_run_waits_for_them_and_the_run_goes_on_after_fg(self):
        # The run stops once the last answer has come, not only after the run, and goes on after
        # "fg". On the terminal the stop comes in the fade's first step, long before that answer;
        # on the emulated VGA, which shows nothing before the end, as the terminal sends it
        # (half a second into the fade).
        cases = [("fade on the terminal, the default colours owed", self.LATE_DEFAULTS,
                  FADE_FIRST_STEP, ["/F", "5"], FADE_LAST_STEP),
                 ("fade on the terminal, the background colour never answered",
                  self.STOPS_ANSWERING, FADE_FIRST_STEP, ["/F", "5"], FADE_LAST_STEP),
                 ("fade on the emulated VGA, the set probe's answer owed", self.LATE_PROBE,
                  "late reply", ["/F", "5", "/R", "1"], VGA_BLUE)]
        for name, kind, moment, arguments, shown_after_fg in cases:
            with self.subTest(run=name):
                run = self.stopped_and_continued(kind, arguments, moment)
                self.assertEqual(run.colours_while_stopped, run.colours_before)
                self.assertNotIn(shown_after_fg, run.output[:run.output_at_stop])
                self.assertIn(shown_after_fg, run.output[run.output_at_stop:])
                self.assertEqual(run.colours_after, run.colours_before)
                self.assertTrue(run.rendition_plain_at_end)


class TheTerminalsOutputStopped(unittest.TestCase):
    def test_sigterm_or_sighup_ends_the_run_while_a_write_waits_for_ctrl_q(self):
        # The terminal's output is suspended as Ctrl-S does, mid-fade; the signal comes once
        # textpal waits in a write. The run must end at once, not at Ctrl-Q (the test's guard).
        for signal_number in (signal.SIGTERM, signal.SIGHUP):
            with self.subTest(signal=signal_number):
                run = ft.Terminal(TEXTPAL, ft.XTERM).run(
                    ["/F", "5"],
                    [ft.Action(MID_FADE, suspend_output=True, signal_number=signal_number)])
                self.assertEqual(run.status, ("signal", signal_number))
                self.assertEqual(run.modes_after, run.modes_before)


class SignalsTogether(unittest.TestCase):
    def test_a_second_ctrl_z_stops_the_run_as_the_first_did(self):
        run = ft.Terminal(TEXTPAL, ft.XTERM).run(
            ["/F", "1"], [ft.Action(MID_FADE, keys=b"\x1a"), ft.Action("stopped", fg=True),
                          ft.Action(MID_FADE, keys=b"\x1a", after_stops=1),
                          ft.Action("stopped", fg=True)])
        self.assertEqual(run.status, ("exit", 0))
        self.assertEqual(run.stops, 2)
        self.assertEqual(run.colours_while_stopped, run.colours_before)
        self.assertEqual(run.modes_while_stopped, run.modes_before)
        self.assertEqual(run.colours_after, run.colours_before)

    def test_signals_that_come_together_are_handled_one_at_a_time(self):
        # SIGHUP and SIGTERM sent to a stopped run, which then goes on: the stop's handler ends
        # first, then SIGHUP's (the lower number comes first) puts the terminal back and ends
        # the run, SIGTERM waiting meanwhile.
        run = ft.Terminal(TEXTPAL, ft.XTERM).run(
            ["/F", "1"], [ft.Action(MID_FADE, keys=b"\x1a"),
                          ft.Action("stopped", signal_number=(signal.SIGTERM, signal.SIGHUP),
                                    fg=True)])
        self.assertEqual(run.status, ("signal", signal.SIGHUP))
        self.assertEqual(run.colours_after, run.colours_before)
        self.assertEqual(run.modes_after, run.modes_before)


class SigkillIsRepairedByReset(unittest.TestCase):
    def test_reset_puts_the_colours_of_a_killed_fade_back(self):
        terminal = ft.Terminal(TEXTPAL, ft.XTERM)
        killed = terminal.run(["/F", "1"], [ft.Action(MID_FADE, signal_number=signal.SIGKILL)])
        self.assertEqual(killed.status, ("signal", signal.SIGKILL))
        self.assertNotEqual(killed.colours_after, killed.colours_before)
        reset = terminal.run(["--reset"])
        self.assertEqual(reset.status, ("exit", 0))
        self.assertEqual(reset.colours_after, killed.colours_before)


if __name__ == "__main__":
    unittest.main()
