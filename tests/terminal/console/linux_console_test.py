#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""textpal on the Linux console: a Debian kernel boots in QEMU (-vga std) from an initramfs made
here (busybox and a static textpal), textpal runs on tty1 as its controlling terminal, and
pictures of the screen taken through QMP are checked by pixel. "vga" runs on the VGA text
console, "fb" on a framebuffer console (vesafb, 24 bits a pixel).

Usage: linux_console_test.py vga|fb TEXTPAL --kernel VMLINUZ [--accel kvm|tcg] [--keep DIR]
                             [--verdicts]
VMLINUZ is Debian's kernel as scripts/fetch-test-kernel.sh takes it out of linux-image-amd64.
Exits 77 (skipped) when QEMU, the kernel or a static busybox is missing. --verdicts ends the
output with a verdict a line for each column of the terminal matrix ("/W ok", "/F FAIL: why")."""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from cpio_archive import CpioArchive  # noqa: E402
from guest_console import ANSWER_LIMIT_S, GuestConsole, GuestError  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SKIP = 77
COMMAND_LINE = ("rdinit=/init console=tty1 quiet loglevel=1 panic=-1 nomodeset logo.nologo "
                "vt.global_cursor_default=0 consoleblank=0")
# Under KVM the guest is ready within a few seconds, when KVM runs it at all.
KVM_START_LIMIT_S = 15
VIDEO_MODES = {"vga": "vga=normal", "fb": "vga=0x318"}  # 0x318: VESA 1024x768, 24 bits a pixel

# The bars that the guest's "bar" draws: ten cells in colour 4 at the start of the first row,
# sampled inside cells 2, 4 and 6, then ten in colour 7, sampled inside cells 13 to 18 (9-dot
# cells on the VGA text console, 8-dot ones on the framebuffer); and a point on the empty screen
# below them, in colour 0.
BAR_POINTS = [(20, 8), (40, 8), (60, 8)]
GREY_BAR_POINTS = [(120, 8), (135, 8), (150, 8)]
SCREEN_POINTS = [(400, 200)]
# In /D's grid drawn from the top of the screen: the first cell of the row of background 12,
# attribute C0h, a blank in its background colour.
GRID_C0_POINTS = [(2, 196), (4, 200), (6, 204)]
# How far a channel may be from the colour set: the VGA's DAC keeps 6 bits, a framebuffer of 16
# bits 5.
TOLERANCE = 12
BLACK = (0, 0, 0)
DEFAULT_BLUE = (0x00, 0x00, 0xAA)  # the kernel's boot map, colour 4 (the VGA's colour 1)
RED = (0xFF, 0x00, 0x00)
GREY = (0xAA, 0xAA, 0xAA)
DARK_BLUE = (0x00, 0x00, 0x82)  # /W 0 0 0 32
DARK_RED, BRIGHT_RED = (0xAA, 0x00, 0x00), (0xFF, 0x55, 0x55)


def near(colour, wanted):
    return all(abs(a - b) <= TOLERANCE for a, b in zip(colour, wanted))


def partly_darkened(colour, before):
    """Darker than before in every channel, yet not black: a fade half done."""
    return (all(now <= was + TOLERANCE for now, was in zip(colour, before))
            and max(was - now for now, was in zip(colour, before)) > 2 * TOLERANCE
            and not near(colour, BLACK))


def colour_at(picture, points):
    colours = {picture.pixel(x, y) for x, y in points}
    if len(colours) != 1:
        raise GuestError(f"{points} are not one colour: {sorted(colours)}")
    return colours.pop()


def bar_colour(picture):
    return colour_at(picture, BAR_POINTS)


def fade_colours(picture):
    """The colours of the bars and of the screen: colours 4, 7 and 0."""
    return tuple(colour_at(picture, points)
                 for points in (BAR_POINTS, GREY_BAR_POINTS, SCREEN_POINTS))


def is_static(program):
    if not program or not os.path.exists(program):
        return False
    described = subprocess.run(["file", "-L", program], capture_output=True, text=True).stdout
    return "statically linked" in described or "static-pie linked" in described


def make_initramfs(path, busybox, textpal, work):
    stripped = os.path.join(work, "textpal")
    subprocess.run(["strip", "-o", stripped, textpal], check=True)
    archive = CpioArchive()
    for directory in ["bin", "dev", "proc", "sys", "tmp"]:
        archive.directory(directory)
    archive.char_device("dev/console", 5, 1)
    with open(os.path.join(HERE, "guest_init.sh"), "rb") as init:
        archive.file("init", init.read(), 0o755)
    with open(busybox, "rb") as program:
        archive.file("bin/busybox", program.read(), 0o755)
    with open(stripped, "rb") as program:
        archive.file("bin/textpal", program.read(), 0o755)
    with open(path, "wb") as out:
        out.write(archive.finish())


# The terminal matrix's columns, which the checks are filed under.
MATRIX_COLUMNS = ["/W", "/R", "/T", "/F", "Ctrl-C", "--reset", "input"]


class Checks:
    def __init__(self, guest):
        self.guest = guest
        self.failures = []
        self.column = None  # the matrix column the checks made now go under
        self.verdicts = {}  # column: its first failure, or None

    def check(self, ok, what):
        print(("ok   " if ok else "FAIL ") + what)
        if not ok:
            self.failures.append(what)
        if self.column and self.verdicts.get(self.column) is None:
            self.verdicts[self.column] = None if ok else what

    def bar(self):
        self.guest.run("bar")
        return bar_colour(self.guest.picture())

    def shows(self, command, wanted_status, wanted_colour, what):
        """Runs a command on tty1 and checks its exit status and the bar's colour after it."""
        status = self.guest.run(command)
        shown = bar_colour(self.guest.picture())
        self.check(status == wanted_status and near(shown, wanted_colour),
                   f"{what} (exit {status}): {shown}")

    def reads(self, colour_1, what):
        """Checks that textpal /R 1 in a run of its own shows colour_1."""
        status = self.guest.run("setsid -c textpal /R 1")
        text = " ".join(self.guest.screen_text().split())
        self.check(status == 0 and colour_1 in text, f"{what} (exit {status}): {text[-60:]!r}")

    def fade_colours(self, switches, interrupt_from=None):
        """Starts textpal with a fade, takes pictures until it ends (or, with interrupt_from,
        until the bar shows that colour half dark, then presses Ctrl-C). Returns the exit status
        and the colours seen (fade_colours)."""
        self.guest.start("setsid -c textpal " + switches)
        seen, status = [], None
        deadline = time.monotonic() + 60
        while status is None:
            if time.monotonic() > deadline:
                raise GuestError(f"textpal {switches} did not end")
            seen.append(fade_colours(self.guest.picture()))
            if interrupt_from and partly_darkened(seen[-1][0], interrupt_from):
                self.guest.press("ctrl", "c")
                return self.guest.finished(), seen
            status = self.guest.finished(limit=0)
        return status, seen


def run_checks(guest, framebuffer):
    checks = Checks(guest)
    check = checks.check
    if framebuffer:
        status = guest.run('test "$(cat /sys/class/graphics/fb0/bits_per_pixel)" -gt 8')
        check(status == 0, "the framebuffer console has more than 8 bits a pixel")

    # Attribute C0h: a bright red background with /I, a dark one (blinking text) without.
    checks.column = "/T"
    for switches, wanted in [("/I /D", BRIGHT_RED), ("/D", DARK_RED)]:
        status = guest.run("printf '\\033[H\\033[2J'; setsid -c textpal " + switches)
        shown = colour_at(guest.picture(), GRID_C0_POINTS)
        check(status == 0 and near(shown, wanted),
              f"{switches} (exit {status}) draws attribute C0h on {wanted}: {shown}")

    checks.column = "/W"
    start = checks.bar()
    check(near(start, DEFAULT_BLUE), f"the bar starts in the boot map's blue: {start}")

    checks.shows("setsid -c textpal /W 1 63 0 0", 0, RED,
                 "/W 1 63 0 0 turns the bar drawn before it red")
    checks.column = "/R"
    checks.reads("0x3F 0x00 0x00", "a later run's /R 1 reads what /W left")
    checks.column = "/T"
    status = guest.run("setsid -c textpal /T")
    table = " ".join(guest.screen_text().split())
    check(status == 0 and "Color: 1 Palette Value: 0x01 RGB Value: 3F,00,00" in table
          and "Color: 4 Palette Value: 0x04 RGB Value: 2A,00,00" in table,
          f"/T (exit {status}) shows the colours in the map: {table[:160]!r}")
    # Whatever the console answered to textpal would be waiting in tty1's input now.
    checks.column = "input"
    status = guest.run("stty -icanon min 0 time 0; left=$(dd bs=1 count=64 2> /dev/null | wc -c);"
                       " stty icanon; test $left -eq 0")
    check(status == 0, "nothing is left in tty1's input for the shell")

    # Colour 0, the console's background, made dark blue so that its fade shows.
    checks.column = "/F"
    checks.shows("setsid -c textpal /W 0 0 0 32", 0, RED, "/W 0 0 0 32 leaves the bar red")
    checks.bar()
    status, seen = checks.fade_colours("/F 2")
    for index, (name, before) in enumerate([("the bar", RED), ("the grey bar", GREY),
                                            ("the screen", DARK_BLUE)]):
        check(any(partly_darkened(colours[index], before) for colours in seen),
              f"/F 2 darkens {name} as it fades: {len(seen)} pictures, "
              f"{sorted(set(colours[index] for colours in seen))[:8]}")
    checks.bar()
    after = fade_colours(guest.picture())
    check(status == 0 and near(after[0], RED) and near(after[1], GREY) and near(after[2], DARK_BLUE),
          f"after /F 2 (exit {status}) colours 1, 7 and 0 are back: {after}")
    checks.shows("setsid -c textpal /W 0 0 0 0", 0, RED, "/W 0 0 0 0 leaves the bar red")

    checks.column = "Ctrl-C"
    checks.bar()
    status, seen = checks.fade_colours("/F 5", interrupt_from=RED)
    shown = bar_colour(guest.picture())
    check(status == 255 and near(shown, RED),
          f"Ctrl-C mid-fade (exit {status}, after {seen[-1][0]}) leaves the bar red: {shown}")

    checks.column = "--reset"
    checks.shows("setsid -c textpal --reset", 0, DEFAULT_BLUE,
                 "--reset puts the boot map's blue back on the bar")
    checks.reads("0x00 0x00 0x2A", "after --reset /R 1 reads the boot map")

    # A user whose controlling terminal tty1 is not may not set the colour map: the colour
    # shows on tty1 alone, with a note, and a later run reads the map as it was.
    checks.column = "/W"
    checks.bar()
    checks.shows("su user -c 'textpal /W 1 63 0 0'", 0, RED,
                 "/W by a user without rights over tty1 turns the bar red")
    check("colour map cannot be set" in " ".join(guest.screen_text().split()),
          "and says that the colour map cannot be set")
    checks.column = "/R"
    checks.reads("0x00 0x00 0x2A", "a later run's /R 1 reads the map, unchanged")
    return checks


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("console", choices=sorted(VIDEO_MODES))
    parser.add_argument("textpal")
    parser.add_argument("--kernel", required=True)
    parser.add_argument("--accel", choices=["kvm", "tcg"])
    parser.add_argument("--busybox", default="/bin/busybox")
    parser.add_argument("--keep", help="keep the pictures and the QEMU log in this folder")
    parser.add_argument("--verdicts", action="store_true",
                        help="end with a verdict for each column of the terminal matrix")
    parser.add_argument("--verdicts-file", metavar="FILE",
                        help="also write those verdicts into FILE")
    options = parser.parse_args()
    if options.verdicts_file and os.path.exists(options.verdicts_file):
        os.remove(options.verdicts_file)  # a skipped run leaves none of an earlier run behind

    kernel = options.kernel
    if (shutil.which("qemu-system-x86_64") is None or not os.access(kernel, os.R_OK)
            or not is_static(options.busybox)):
        print(f"skipped: needs qemu-system-x86_64, the kernel {kernel} (made by "
              "scripts/fetch-test-kernel.sh) and a static busybox (busybox-static)")
        return SKIP
    if not is_static(options.textpal):
        print(f"{options.textpal} is not a static program")
        return 1
    accel = options.accel or ("kvm" if os.access("/dev/kvm", os.R_OK | os.W_OK) else "tcg")

    work = options.keep or tempfile.mkdtemp(prefix="textpal-console-")
    os.makedirs(work, exist_ok=True)
    started = time.monotonic()
    try:
        initramfs = os.path.join(work, "initramfs.cpio")
        make_initramfs(initramfs, options.busybox, options.textpal, work)
        command_line = COMMAND_LINE + " " + VIDEO_MODES[options.console]
        try:
            guest = GuestConsole(kernel, initramfs, command_line, work, accel,
                                 KVM_START_LIMIT_S if accel == "kvm" else ANSWER_LIMIT_S)
        except GuestError as error:
            if accel != "kvm" or options.accel:
                raise
            # Some hosts' KVM (nested in another machine) never gets a 64-bit kernel going.
            print(f"note: {error}; running under TCG")
            accel = "tcg"
            guest = GuestConsole(kernel, initramfs, command_line, work, accel)
        try:
            checks = run_checks(guest, options.console == "fb")
        finally:
            guest.close()
    except GuestError as error:
        print(f"FAIL {error} (pictures and the QEMU log in {work})" if options.keep else
              f"FAIL {error}")
        report_verdicts(options, {column: str(error) for column in MATRIX_COLUMNS})
        return 1
    finally:
        if not options.keep:
            shutil.rmtree(work, ignore_errors=True)
    print(f"{options.console} console, {accel}: {time.monotonic() - started:.1f} s, "
          f"{len(checks.failures)} failed")
    report_verdicts(options, checks.verdicts)
    return 1 if checks.failures else 0


def report_verdicts(options, failures):
    """The terminal matrix's lines (failures: each column's first failure, or None), printed
    with --verdicts and written with --verdicts-file."""
    lines = ["mode live"] + [f"{column} ok" if failures[column] is None
                             else f"{column} FAIL: {failures[column]}"
                             for column in MATRIX_COLUMNS]
    if options.verdicts:
        print("\n".join(lines))
    if options.verdicts_file:
        with open(options.verdicts_file, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    sys.exit(main())
