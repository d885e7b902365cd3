#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""textpal on the Linux console: a Debian kernel boots in QEMU (-vga std) from an initramfs made
here (busybox and a static textpal), textpal runs on tty1 as its controlling terminal, and
pictures of the screen taken through QMP are checked by pixel, on one of the kinds of console in
CONSOLES: "vga" the VGA text console, "fb" a framebuffer console (vesafb, 24 bits a pixel; fb8,
fb16 and fb32 at other depths), "drm" the framebuffer console of a DRM driver (bochs-drm; "virtio"
virtio-gpu), its modules in the initramfs.

Usage: linux_console_test.py CONSOLE TEXTPAL --kernel VMLINUZ [--accel kvm|tcg] [--keep DIR]
                             [--verdicts]
VMLINUZ is Debian's kernel as scripts/fetch-test-kernel.sh takes it out of linux-image-amd64, with
its modules beside it. Exits 77 (skipped) when QEMU, the kernel (with its modules, for a DRM
console) or a static busybox is missing. --verdicts ends the output with a verdict a line for each
column of the terminal matrix ("/W ok", "/F FAIL: why")."""

import argparse
import glob
import lzma
import os
import re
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
COMMAND_LINE = ("rdinit=/init console=tty1 quiet loglevel=1 panic=-1 logo.nologo "
                "vt.global_cursor_default=0 consoleblank=0")
# Under KVM the guest is ready within a few seconds, when KVM runs it at all.
KVM_START_LIMIT_S = 15


class Console:
    """A kind of console: the kernel's video options, QEMU's display device, the modules the
    guest's init loads (with what they need) and the framebuffer's bits a pixel (0: VGA text)."""

    def __init__(self, video, depth, display="std", modules=()):
        self.video, self.depth, self.display, self.modules = video, depth, display, modules


# The VESA modes (0x200 and the mode's number) are 1024x768 ones. Without nomodeset the DRM
# driver loaded takes the console over from the VGA text console.
CONSOLES = {
    "vga": Console("vga=normal nomodeset", 0),
    "fb8": Console("vga=0x305 nomodeset", 8),
    "fb16": Console("vga=0x317 nomodeset", 16),
    "fb": Console("vga=0x318 nomodeset", 24),
    "fb32": Console("vga=0x344 nomodeset", 32),
    "drm": Console("vga=normal", 32, modules=["bochs"]),
    "virtio": Console("vga=normal", 32, display="virtio", modules=["virtio_pci", "virtio_gpu"]),
}

# The bars that the guest's "bar" draws: ten cells in colour 4 at the start of the first row,
# sampled inside cells 2, 4 and 6, then ten in colour 7, sampled inside cells 13 to 18 (9-dot
# cells on the VGA text console, 8-dot ones on the framebuffer); and a point on the empty screen
# below them, in colour 0.
BAR_POINTS = [(20, 8), (40, 8), (60, 8)]
GREY_BAR_POINTS = [(120, 8), (135, 8), (150, 8)]
SCREEN_POINTS = [(400, 200)]
# Down the blank screen, in colour 0, which has no red here (black or dark blue) at any step of a
# fade: a point with red in it shows colour 7 there, the screen drawn in reverse video.
FLASH_POINTS = [(400, y) for y in (60, 140, 220, 300, 380)]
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


def shows_reverse_flash(picture):
    return any(picture.pixel(x, y)[0] > TOLERANCE for x, y in FLASH_POINTS)


def is_static(program):
    if not program or not os.path.exists(program):
        return False
    described = subprocess.run(["file", "-L", program], capture_output=True, text=True).stdout
    return "statically linked" in described or "static-pie linked" in described


def kernel_modules(kernel, names):
    """The files of the modules named and of those they need, each after what it needs, from the
    tree the kernel's package holds: lib/modules/VERSION under the kernel's folder's parent
    (/lib/modules/VERSION for /boot/vmlinuz-VERSION) or under the kernel's folder (a package taken
    apart there); VERSION from the kernel's name, else any. None when one is missing."""
    folder = os.path.dirname(os.path.abspath(kernel))
    name = os.path.basename(kernel)
    version = name[len("vmlinuz-"):] if name.startswith("vmlinuz-") else "*"
    trees = [tree for root in (os.path.dirname(folder), folder)
             for modules in ("lib/modules", "usr/lib/modules")
             for tree in sorted(glob.glob(os.path.join(root, modules, version, "kernel")))]
    files = {}
    for tree in trees:
        for place, _, files_there in os.walk(tree):
            for file_name in files_there:
                module = re.match(r"(.*)\.ko(\.xz)?$", file_name)
                if module:
                    files.setdefault(module.group(1).replace("-", "_"),
                                     os.path.join(place, file_name))
    ordered = []

    def add(name):
        path = files.get(name.replace("-", "_"))
        if path is None:
            return False
        data = module_bytes(path)
        needs = re.search(rb"depends=([^\0]*)\0", data)
        for need in needs.group(1).decode().split(",") if needs and needs.group(1) else []:
            if not add(need):
                return False
        if path not in ordered:
            ordered.append(path)
        return True

    return ordered if all(add(name) for name in names) else None


def module_bytes(path):
    with open(path, "rb") as module:
        data = module.read()
    return lzma.decompress(data) if path.endswith(".xz") else data


def make_initramfs(path, busybox, textpal, work, modules):
    stripped = os.path.join(work, "textpal")
    subprocess.run(["strip", "-o", stripped, textpal], check=True)
    archive = CpioArchive()
    for directory in ["bin", "dev", "proc", "sys", "tmp", "modules"]:
        archive.directory(directory)
    # The modules, loaded by init in this order.
    names = []
    for module in modules:
        names.append(re.sub(r"\.xz$", "", os.path.basename(module)))
        archive.file("modules/" + names[-1], module_bytes(module))
    archive.file("modules/order", "".join(name + "\n" for name in names).encode())
    archive.char_device("dev/console", 5, 1)
    with open(os.path.join(HERE, "guest_init.sh"), "rb") as init:
        archive.file("init", init.read(), 0o755)
    with open(busybox, "rb") as program:
        archive.file("bin/busybox", program.read(), 0o755)
    with open(stripped, "rb") as program:
        archive.file("bin/textpal", program.read(), 0o755)
    with open(path, "wb") as out:
        out.write(archive.finish())


# How textpal is run: by root, as tty1's controlling process; by a user without rights over tty1.
AS_ROOT = "setsid -c textpal {}"
AS_USER = "su user -c 'textpal {}'"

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

    def fade_colours(self, switches, interrupt_from=None, keys=("ctrl", "c"), run_as=AS_ROOT):
        """Starts textpal with a fade (run_as: how, AS_ROOT or AS_USER), takes pictures until it
        ends (or, with interrupt_from, until the bar shows that colour half dark, then presses
        keys). Returns the exit status, the colours seen (fade_colours) and how many of the
        pictures show the screen in reverse video."""
        self.guest.start(run_as.format(switches))
        seen, flashes, status = [], 0, None
        deadline = time.monotonic() + 60
        while status is None:
            if time.monotonic() > deadline:
                raise GuestError(f"textpal {switches} did not end")
            picture = self.guest.picture()
            seen.append(fade_colours(picture))
            flashes += shows_reverse_flash(picture)
            if interrupt_from and partly_darkened(seen[-1][0], interrupt_from):
                self.guest.press(*keys)
                return self.guest.finished(), seen, flashes
            status = self.guest.finished(limit=0)
        return status, seen, flashes


def run_checks(guest, console):
    checks = Checks(guest)
    check = checks.check
    if console.depth:
        status = guest.run(f'test "$(cat /sys/class/graphics/fb0/bits_per_pixel)" = {console.depth}'
                           ' && grep -q "frame buffer" /sys/class/vtconsole/vtcon*/name')
        check(status == 0, f"tty1 is a framebuffer console of {console.depth} bits a pixel")
    if console.modules:
        status = guest.run("grep -q drm /sys/class/graphics/fb0/name")
        check(status == 0, "the framebuffer is a DRM driver's")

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
    # By root, who may open tty1's cells: where the screen is drawn again, it is through them,
    # never in reverse video. By a user who may not: in reverse video on a framebuffer deeper than
    # 8 bits, which some pictures may catch.
    for who, run_as, flash_free in [("root", AS_ROOT, True),
                                    ("a user", AS_USER, console.depth <= 8)]:
        checks.bar()
        status, seen, flashes = checks.fade_colours("/F 2", run_as=run_as)
        for index, (name, before) in enumerate([("the bar", RED), ("the grey bar", GREY),
                                                ("the screen", DARK_BLUE)]):
            check(any(partly_darkened(colours[index], before) for colours in seen),
                  f"/F 2 by {who} darkens {name} as it fades: {len(seen)} pictures, "
                  f"{sorted(set(colours[index] for colours in seen))[:8]}")
        print(f"note {flashes} of {len(seen)} pictures during /F 2 by {who} show the screen "
              "in reverse video")
        if flash_free:
            check(flashes == 0, f"no picture during /F 2 by {who} shows the screen in reverse "
                                f"video: {flashes} of {len(seen)} do")
        checks.bar()
        after = fade_colours(guest.picture())
        check(status == 0 and near(after[0], RED) and near(after[1], GREY)
              and near(after[2], DARK_BLUE),
              f"after /F 2 by {who} (exit {status}) colours 1, 7 and 0 are back: {after}")
    checks.shows("setsid -c textpal /W 0 0 0 0", 0, RED, "/W 0 0 0 0 leaves the bar red")

    checks.column = "Ctrl-C"
    checks.bar()
    status, seen, flashes = checks.fade_colours("/F 5", interrupt_from=RED)
    shown = bar_colour(guest.picture())
    check(status == 255 and near(shown, RED),
          f"Ctrl-C mid-fade (exit {status}, after {seen[-1][0]}) leaves the bar red: {shown}")
    check(flashes == 0, f"no picture before Ctrl-C shows the screen in reverse video: {flashes} "
                        f"of {len(seen)} do")
    # Ctrl-\ ends textpal by SIGQUIT, whose handler puts the colours back (and redraws) itself.
    checks.bar()
    status, seen, flashes = checks.fade_colours("/F 5", interrupt_from=RED,
                                                keys=("ctrl", "backslash"))
    shown = bar_colour(guest.picture())
    check(status == 128 + 3 and near(shown, RED) and flashes == 0,
          f"Ctrl-\\ mid-fade (exit {status}, after {seen[-1][0]}) leaves the bar red: {shown}, "
          f"{flashes} of {len(seen)} pictures in reverse video")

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
    parser.add_argument("console", choices=sorted(CONSOLES))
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
    console = CONSOLES[options.console]
    modules = kernel_modules(kernel, console.modules)
    if modules is None:
        print(f"skipped: {kernel}'s modules {', '.join(console.modules)} are not installed")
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
        make_initramfs(initramfs, options.busybox, options.textpal, work, modules)
        command_line = COMMAND_LINE + " " + console.video
        try:
            guest = GuestConsole(kernel, initramfs, command_line, work, accel,
                                 KVM_START_LIMIT_S if accel == "kvm" else ANSWER_LIMIT_S,
                                 console.display)
        except GuestError as error:
            if accel != "kvm" or options.accel:
                raise
            # Some hosts' KVM (nested in another machine) never gets a 64-bit kernel going.
            print(f"note: {error}; running under TCG")
            accel = "tcg"
            guest = GuestConsole(kernel, initramfs, command_line, work, accel,
                                 display=console.display)
        try:
            checks = run_checks(guest, console)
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
