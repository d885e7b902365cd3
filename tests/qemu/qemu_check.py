#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""End-to-end checks of TEXTPAL.COM in QEMU, run headless, no DOS, with either of two VGA BIOSes:
SeaBIOS's own (--vga-bios seabios, the default) or the LGPL VGA BIOS of Debian's vgabios package
loaded into the same VGA (--vga-bios vgabios).

The machine boots a floppy image made here: LOADER.BIN (built from this tree) in the boot
sector, a header listing the programs and the jobs, then the .COM programs. The loader runs the
jobs one after the other on the one machine, sends the standard output of the dump programs and
the exit code of every job ("exit=XX") to the serial port, and ends QEMU through its debug-exit
port.

  qemu_check.py --loader L --textpal T --dump D --video V [--state S] --emu-scenario E
                --emu-video EV agreement
      Runs the command lines of the DOSBox agreement session, each followed by DUMP.COM (and
      preceded by STATE.COM where the scenario has a start state), and the same lines on the
      emulated PC from power-on (emu_scenario), and compares exit codes and dumps field by
      field. The blink bit comes from the adapter's attribute controller, which the loader
      reads after every job.

  qemu_check.py ... video-bios
      Runs VIDEO.COM and the same probe on the emulated PC (emu_video_probe) and compares them
      case by case and field by field.

  qemu_check.py ... --state S --example PROG.COM=EMU_RUNNER ... examples
      Boots once for each run of each example program on the console library (EXAMPLE_RUNS,
      tests/examples/example_runs.py): STATE.COM types the run's keys ahead into the BIOS
      keyboard buffer, the example runs, then DUMP.COM; the same on the emulated PC from
      power-on (EMU_RUNNER: emu_scenario built with the example); exit codes and dumps must
      agree.

  qemu_check.py ... --state S --example PHONES.COM=EMU_RUNNER ctrl-break
      Boots with the phone book waiting for a key in its edit dialog and presses Ctrl-Break on
      the machine's keyboard (the monitor's sendkey ctrl-pause): the BIOS puts the key word
      0000h in the buffer and calls int 1Bh, and the loader runs int 23h at the program's next
      input status check, as DOS does. The program must end with exit code 255, the cursor's
      shape and blinking put back, its screen as the emulated PC's after the same keys and
      Ctrl-Break.

Where QEMU and DOSBox disagree, the emulated PC follows the one that keeps to the IBM VGA
documentation; the differences from QEMU accepted so are listed by name below, for each BIOS.

Exit status: 0 when everything agrees, 1 on a difference, 77 when QEMU is not installed.
"""

import argparse
import os
import re
import socket
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "dos"))
from dosbox_check import (GRAPHICS_CASES, SCENARIOS, SKIPPED, cases_of,  # noqa: E402
                          compare_dumps, example_argument, example_name, example_runs,
                          fields_of, keys_state,
                          run_check, run_on_emulated_pc, tail_of)

QEMU = "qemu-system-i386"
QEMU_TIMEOUT_SECONDS = 300  # the machine may be busy: a hang still ends the test

SECTOR = 512
FLOPPY_BYTES = 1474560           # 1.44 MB: QEMU takes the drive's geometry from the size
HEADER_SECTORS = 8               # as the loader reads it
PATH_BYTES = 32
MAX_PROGRAMS = 6
MAX_IMAGE_BYTES = 0xFF00 - 0x100
OUTPUT_CONSOLE, OUTPUT_SERIAL = 0, 1
# The loader ends QEMU with status 2 * value + 1.
ALL_JOBS_RUN = 2 * 0x10 + 1
LOADER_FAILURES = {2 * 0x11 + 1: "the loader could not read the floppy image",
                   2 * 0x12 + 1: "the loader found a bad header"}

# Differences between QEMU and the emulated PC where the emulated PC keeps to the IBM VGA BIOS
# documentation and QEMU does not, by name: the cases they are found in (None: every scenario
# and case) and per field QEMU's value and the emulated PC's values (None: any). Some come from
# QEMU's VGA itself and show whichever BIOS runs, some from both of the VGA BIOSes checked here
# (SeaBIOS's own and the LGPL VGA BIOS of Debian's vgabios package), and some from one of them.

# In place of the emulated PC's values: the field is in QEMU's dump only (a row of a screen that
# has more rows in QEMU).
ONLY_IN_QEMU = "only in QEMU"

# The video probe's cases after 12h BL = 30h has selected 350 or 200 scan lines.
FEWER_SCAN_LINE_CASES = {f"scan_lines_{lines}{then}" for lines, then in [
    ("350", ""), ("350", "_font8x8"), ("350", "_font8x16"), ("350", "_mode07"), ("350", "_mode01"),
    ("200", ""), ("200", "_font8x14"), ("200", "_mode01"), ("200", "_mode07")]}

# The agreement scenarios that start from a screen of 350 or 200 lines, and from 80x28.
FEWER_SCAN_LINE_SCENARIOS = {("ROWS43", "/T"), "/D", ("LINES200", "/T")}
ROWS28_SCENARIO = ("ROWS28", "/R 1 /T")
# The agreement scenarios in mode 7.
MODE_07_SCENARIOS = {("MONO", "/T"), ("MONO", "/W 1 63 0 0 /R 1")}

# QEMU's VGA, whichever BIOS runs on it.
QEMU_VGA_DIFFERENCES = {
    # 1019h returns the DAC pixel mask in BL (FFh after a mode set). QEMU's VGA reads the mask
    # register (port 3C6h) back as 00h, so both BIOSes pass on 00h.
    "1019h reports no pixel mask": (None, {"int10_1019.bx": ("0000", {"00FF", "003F"})}),
    # The DAC holds six bits a component: 1012h with 7Fh C1h 15h stores 3Fh 01h 15h, and 1015h
    # and 1017h read that back. QEMU's DAC keeps all eight bits.
    "DAC entries of eight bits": ({"dac"}, {
        "int10_1015_43.cx": ("C115", {"0115"}),
        "int10_1015_43.dx": ("7F00", {"3F00"}),
        "dac.43": ("7F C1 15", {"3F 01 15"}),
    }),
}

# Both VGA BIOSes.
QEMU_BIOS_DIFFERENCES = {
    # The BIOS keeps the mode control register's last value at 0465h: 29h after a mode 03h set,
    # bit 5 (blink) cleared by 1003h BL=0. Neither BIOS keeps it (00h); DOSBox does. The dump's
    # blink bit is read from there, so the agreement check takes QEMU's from the adapter
    # (blink_of).
    "no mode control byte at 0465h": (None, {
        "bios.0065.mode_control": ("00", None),
        "bda.65": ("00", None),
        "blink": ("00", {"01"}),
    }),
    # Likewise the CGA colour select value at 0466h: 30h in the emulated PC and DOSBox, 00h in
    # both BIOSes.
    "no colour select byte at 0466h": (None, {"bda.66": ("00", {"30"})}),
    # 0488h (feature bits high, switch settings low) and 048Ah (display combination index) are
    # the BIOS's own; the documentation gives no values, and the emulated PC keeps DOSBox's. Its
    # 12h BL = 10h answer (CX = 0009h) agrees with both BIOSes'.
    "BIOS-private bytes 0488h and 048Ah": (None, {
        "bda.88": ("F9", {"09", "08"}),
        "bda.8A": ("08", {"0B"}),
    }),
    # 12h BL = 30h selects 200, 350 or 400 scan lines for the text modes set after it: 25 rows
    # of 8, 14 or 16 lines, and a ROM font load then fits its rows to those lines (43 rows of 8
    # at 350 lines, 14 rows of 14 at 200), as DOSBox does. Both BIOSes answer AL = 12h but set
    # every text mode with 400 lines.
    "text modes of 400 lines whatever was selected": (
            FEWER_SCAN_LINE_CASES | FEWER_SCAN_LINE_SCENARIOS, {
        "bda.85": (None, {"0E", "08"}),
        "bios.0085.char_height": (None, {"0E", "08"}),
        "int10_1130.cx": (None, {"000E", "0008"}),
        "int10_1130.dx": (None, {"002A", "0014", "000D"}),
        "font.02.same_as": ("02", {"01"}),
        "font.03.same_as": ("03", {"01"}),
        "font.06.same_as": ("01", {"06"}),
        "bda.84": (None, {"2A", "14", "0D"}),
        "bios.0084.rows_minus_1": (None, {"2A", "14", "0D"}),
        "bda.4D": (None, {"1B", "0E", "09"}),
        "bios.004C.page_size": (None, {"1B00", "0E00", "0900"}),
        **{f"row.{row:02X}.{part}": (None, ONLY_IN_QEMU)
           for row in range(0x0E, 0x32) for part in ("chars", "attrs")},
    }),
    # Bit 7 of 0489h records a selection of 200 lines (bit 4 one of 400, neither 350). Both
    # BIOSes record 200 lines as 350.
    "200 lines recorded as 350 at 0489h": ({c for c in FEWER_SCAN_LINE_CASES if "200" in c}, {
        "bda.89": ("41", {"C1"}),
    }),
    # In mode 7 the palette functions (1002h, 1009h, 1010h) reach the registers the program
    # names. In both BIOSes they land out of step there, each value a register off, even just
    # after the start state has written the mode's palette again: TEXTPAL's table and /W
    # read and write other registers than on the emulated PC, and its screen and the DAC it
    # leaves differ with them.
    "palette registers out of step in mode 07h": (MODE_07_SCENARIOS, {
        "palette": (None, None),
        "overscan": (None, None),
        **{f"dac.{entry:02X}": (None, None) for entry in range(0x40)},
        **{f"row.{row:02X}.{part}": (None, None) for row in range(25) for part in ("chars", "attrs")},
    }),
    # 12h BL = 31h with AL = 1 has the mode sets after it leave the palette: the documentation
    # does not say whether the palette registers are part of it besides the DAC; the emulated
    # PC keeps both, as DOSBox does. Both BIOSes keep the DAC and load the palette registers.
    "palette registers loaded with palette loading off": ({"palette_loading_off"}, {
        "palette": ("00 01 02 03 04 05 14 07 38 39 3A 3B 3C 3D 3E 3F",
                    {"00 3F 02 03 04 05 14 07 38 39 3A 3B 3C 3D 3E 3F"}),
    }),
    # A text mode set loads DAC entries 0-3Fh and leaves 40h-FFh as they were (as DOSBox does);
    # both BIOSes clear them. The documentation does not say; the emulated PC keeps DOSBox's.
    "DAC entries 40h-FFh cleared by a text mode set": (
        None, {f"dac.{entry:02X}": ("00 00 00", None) for entry in range(0x40, 0x100)}),
}


def cursor_shape_after_font_loads(shapes):
    """The BIOS records the cursor shape at 0460h as its cursor emulation sees it, in the lines
    of the 8-line CGA cell (0607h), whatever the font; a font load reprograms the CRT controller,
    not the recorded shape (DOSBox keeps 0607h too). shapes: [(font, cases, the shape the BIOS
    records instead)]."""
    return {f"cursor shape after the {font} font load": (cases, {
        "bios.0060.cursor_shape": (shape, {"0607"}),
        "int10_03.shape": (shape, {"0607"}),
        "bda.60": (shape[2:], {"07"}),
        "bda.61": (shape[:2], {"06"}),
    }) for font, cases, shape in shapes}


def page_size_after_font_load(font, cases, bios_size, emulated_size):
    """A font load that recalculates the screen sets the regen length for the new rows, rounded
    up to a whole 100h as the emulated PC keeps it; the BIOS sets bios_size."""
    return {f"page size after the {font} font load": (cases, {
        "bios.004C.page_size": (bios_size, {emulated_size}),
        "bda.4D": (bios_size[:2], {emulated_size[:2]}),
    })}


# The video probe's cases that end in a mode 07h set.
MODE_07_CASES = {"mode07", "scan_lines_350_mode07", "scan_lines_200_mode07"}

# Where 08h in a graphics mode reads the probe's characters back, and their colours.
GRAPHICS_READ_BACKS = [
    ("03.4F", "0C", "41"), ("04.00", "0C", "41"), ("05.01", "0E", "42"), ("07.00", "09", "43"),
    ("07.01", "09", "44"), ("02.4F", "0C", "41"), ("06.00", "09", "43"), ("03.27", "0C", "41"),
    ("02.27", "0C", "41")]

# SeaBIOS's VGA BIOS.
SEABIOS_DIFFERENCES = {
    # 08h in a graphics mode reads the character from the pixels and has no attribute to give:
    # AH = 0, as DOSBox gives it. SeaBIOS gives the colour the character was drawn in.
    "08h colour in a graphics mode": ({"graphics12", "graphics13"}, {
        f"read.{place}": (f"{colour}{character}", {f"00{character}"})
        for place, colour, character in GRAPHICS_READ_BACKS
    }),
    # Mode 07h's palette registers are 00h 08h x7 10h 18h x7; SeaBIOS's switch from a colour
    # mode leaves 20h in register 0 (as if the attribute address flip-flop were out of step).
    "mode 07h palette register 0 after a colour mode": (MODE_07_CASES, {
        "palette": ("20 08 08 08 08 08 08 08 10 18 18 18 18 18 18 18",
                    {"00 08 08 08 08 08 08 08 10 18 18 18 18 18 18 18"}),
        "overscan": ("20", {"00"}),
    }),
    # Mode 03h's palette registers are 00h-05h 14h 07h 38h-3Fh with overscan 00h (mode 01h's the
    # same); SeaBIOS's switch from mode 07h writes them out of step (the video probe sets mode
    # 07h just before these cases).
    "colour text palette registers after mode 07h": (
            {"font8x14", "scan_lines_350_mode01", "scan_lines_400"}, {
        "palette": ("13 03 02 05 04 07 14 09 00 08 3A 0A 3C 0C 3E 0E",
                    {"00 01 02 03 04 05 14 07 38 39 3A 3B 3C 3D 3E 3F"}),
        "overscan": ("01", {"00"}),
        "int10_1008.bx": ("0100", {"0000"}),
    }),
    # 28 rows of 80 in 8x14 take 1180h bytes, 1200h; 40 rows of a 10-line user font 1900h.
    # SeaBIOS's 1800h and 2000h count a row more and round up to 800h (DOSBox leaves 1000h:
    # see dosbox_check.py).
    **page_size_after_font_load("8x14", {"font8x14", ROWS28_SCENARIO}, "1800", "1200"),
    **page_size_after_font_load("10-line user", {"font_user_recalculated"}, "2000", "1900"),
    # Bit 3 of 0489h records that mode sets leave the palette (12h BL = 31h, AL = 1); SeaBIOS
    # leaves the byte as it was, though it then keeps the DAC.
    "palette loading off not recorded at 0489h": ({"palette_loading_off"}, {
        "bda.89": ("51", {"59"}),
    }),
    # SeaBIOS records the CRT controller's lines for the new height.
    **cursor_shape_after_font_loads([
        ("8x14", {"font8x14", "scan_lines_200_font8x14", ROWS28_SCENARIO}, "0B0C"),
        ("8x16", {"font8x16", "scan_lines_350_font8x16"}, "0D0E"),
        ("10-line user", {"font_user_recalculated"}, "0708")]),
}

# The LGPL VGA BIOS (Debian's vgabios).
VGABIOS_DIFFERENCES = {
    # 08h in a graphics mode finds the character whose glyph the pixels show (AL) and gives
    # AH = 0. This BIOS finds none: AX = 0800h, the function number left in AH and AL = 0.
    "08h finds no character in a graphics mode": ({"graphics12", "graphics13"}, {
        f"read.{place}": ("0800", {f"00{character}"})
        for place, _, character in GRAPHICS_READ_BACKS
    }),
    # A mode set records the regen length of the mode's parameter table at 044Ch (A000h for mode
    # 12h, 2000h for 13h, as DOSBox keeps them); this BIOS writes 0000h in a graphics mode.
    "no regen length in a graphics mode": (GRAPHICS_CASES, {
        "bios.004C.page_size": ("0000", {"A000", "2000"}),
        "bda.4D": ("00", {"A0", "20"}),
    }),
    # A mode set starts at display page 0, at the start of the video buffer: page offset 044Eh
    # 0000h. This BIOS leaves the offset of the page active before a graphics mode set.
    "page offset kept by a graphics mode set": (GRAPHICS_CASES, {
        "bios.004E.page_offset": (None, {"0000"}),
        "bda.4F": (None, {"00"}),
    }),
    # A graphics mode has no cursor: the mode set records the shape of the mode's parameter
    # table, 0000h (as SeaBIOS does); this BIOS keeps the shape of the mode before (as DOSBox).
    "no cursor shape in a graphics mode": (GRAPHICS_CASES, {
        "bios.0060.cursor_shape": (None, {"0000"}),
        "int10_03.shape": (None, {"0000"}),
        "int10_03.page00.cx": (None, {"0000"}),
        "bda.60": (None, {"00"}),
        "bda.61": (None, {"00"}),
    }),
    # Mode 07h's palette registers are 00h 08h x7 10h 18h x7, overscan 00h; this BIOS's switch
    # from a colour mode writes them with the attribute address flip-flop out of step, so that
    # every other value lands in the wrong register.
    "mode 07h palette registers out of step": (MODE_07_CASES, {
        "palette": ("10 01 08 03 08 05 08 07 10 09 18 0B 18 0D 18 0F",
                    {"00 08 08 08 08 08 08 08 10 18 18 18 18 18 18 18"}),
        "int10_1008.bx": ("1100", {"0000"}),
    }),
    # 40 rows of a 10-line user font take 1900h bytes; this BIOS counts a row more (1A00h).
    **page_size_after_font_load("10-line user", {"font_user_recalculated"}, "1A00", "1900"),
    # This BIOS records the CRT controller's lines for the new height, one above SeaBIOS's.
    **cursor_shape_after_font_loads([("8x14", {"font8x14", "scan_lines_200_font8x14",
                                               ROWS28_SCENARIO}, "0A0B"),
                                     ("8x16", {"font8x16", "scan_lines_350_font8x16"}, "0C0D")]),
}

DOCUMENTED_DIFFERENCES = {
    "seabios": {**QEMU_VGA_DIFFERENCES, **QEMU_BIOS_DIFFERENCES, **SEABIOS_DIFFERENCES},
    "vgabios": {**QEMU_VGA_DIFFERENCES, **QEMU_BIOS_DIFFERENCES, **VGABIOS_DIFFERENCES},
}

# Differences of the video probe not decided yet, reported to the owner of the emulated video
# BIOS: QEMU's values are what the IBM documentation may well ask for. None at present.
UNDECIDED_DIFFERENCES = {}

def build_image(loader, programs, jobs):
    """A floppy image: the loader, the header, the programs.

    programs: [(DOS path, .COM image bytes)]; jobs: [(program index, output, command tail)].
    """
    loader_bytes = open(loader, "rb").read()
    if len(loader_bytes) % SECTOR:
        raise ValueError("LOADER.BIN is not a whole number of sectors")
    if len(programs) > MAX_PROGRAMS:
        raise ValueError("too many programs for the loader")
    first = len(loader_bytes) // SECTOR + HEADER_SECTORS
    header = bytearray(len(programs).to_bytes(2, "little"))
    images = bytearray()
    for path, image in programs:
        if len(image) > MAX_IMAGE_BYTES or len(path) >= PATH_BYTES:
            raise ValueError(f"{path} does not fit the loader")
        sectors = -(-len(image) // SECTOR)
        header += first.to_bytes(2, "little") + sectors.to_bytes(2, "little")
        header += path.encode("ascii").ljust(PATH_BYTES, b"\0")
        images += image.ljust(sectors * SECTOR, b"\0")
        first += sectors
    for program, output, tail in jobs:
        tail_bytes = tail.encode("ascii")
        if len(tail_bytes) > 126:
            raise ValueError(f"command tail too long: {tail!r}")
        header += bytes([program, output, len(tail_bytes)]) + tail_bytes
    header.append(0xFF)
    if len(header) > HEADER_SECTORS * SECTOR:
        raise ValueError("too many jobs for the loader's header")
    image = loader_bytes + bytes(header).ljust(HEADER_SECTORS * SECTOR, b"\0") + images
    return image.ljust(FLOPPY_BYTES, b"\0")


# The VGA BIOS in the machine's VGA: SeaBIOS's own (QEMU's standard VGA), or the LGPL VGA BIOS of
# Debian's vgabios package loaded into the same VGA as its option ROM.
VGA_BIOS_ROMS = {"vgabios": "/usr/share/vgabios/vgabios.bin"}
VGA_BIOS_OPTIONS = {
    "seabios": ["-vga", "std"],
    "vgabios": ["-vga", "none", "-device", f"VGA,romfile={VGA_BIOS_ROMS['vgabios']}"],
}


class Monitor:
    """QEMU's human monitor on a Unix socket: each command's answer is what comes before the
    next prompt."""

    PROMPT = b"(qemu) "

    def __init__(self, path, deadline):
        self.deadline = deadline
        while True:  # the socket appears once QEMU has started
            try:
                self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
                self.socket.connect(path)
                break
            except OSError:
                self.socket.close()
                if time.monotonic() > deadline:
                    raise TimeoutError("QEMU's monitor never answered")
                time.sleep(0.05)
        self.answer()

    def answer(self):
        received = b""
        while not received.endswith(self.PROMPT):
            self.socket.settimeout(max(0.1, self.deadline - time.monotonic()))
            chunk = self.socket.recv(65536)
            if not chunk:
                raise TimeoutError("QEMU's monitor closed")
            received += chunk
        return received

    def command(self, text):
        self.socket.sendall(text.encode("ascii") + b"\n")
        return self.answer()

    def screen_text(self):
        """The characters of the 80x25 text screen at B8000h, as bytes."""
        words = []
        for line in self.command("xp /2000hx 0xb8000").decode("latin-1").splitlines():
            match = re.match(r"\s*[0-9a-f]+: ((?:0x[0-9a-f]{4}\s*)+)$", line)
            if match:
                words += [int(word, 16) for word in match.group(1).split()]
        return bytes(word & 0xFF for word in words)


def run_qemu(work, image, vga_bios, while_running=None):
    """Boots the image; returns what the jobs left as [(exit code, attribute controller mode
    register, output bytes)], or a text saying why there is nothing. Prints how long it took.
    while_running, if given, is called with QEMU's monitor as soon as it answers; it returns
    None, or a text saying what went wrong."""
    image_path = os.path.join(work, "boot.img")
    serial_path = os.path.join(work, "serial.txt")
    monitor_path = os.path.join(work, "monitor.sock")
    with open(image_path, "wb") as f:
        f.write(image)
    # With /dev/kvm QEMU tries KVM first and falls back to TCG if KVM does not start.
    kvm = os.access("/dev/kvm", os.R_OK | os.W_OK)
    accel_options = ["-accel", "kvm", "-accel", "tcg"] if kvm else ["-accel", "tcg"]
    monitor = f"unix:{monitor_path},server=on,wait=off" if while_running else "none"
    command = [QEMU, "-machine", "pc"] + accel_options + ["-m", "16", "-display", "none"] + \
        VGA_BIOS_OPTIONS[vga_bios] + ["-drive", f"file={image_path},if=floppy,format=raw",
               "-boot", "a", "-serial", f"file:{serial_path}", "-monitor", monitor,
               "-parallel", "none", "-nic", "none", "-no-reboot",
               "-device", "isa-debug-exit,iobase=0xf4,iosize=0x04"]
    start = time.monotonic()
    with subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                          stderr=subprocess.DEVNULL) as qemu:
        try:
            if while_running:
                try:
                    problem = while_running(Monitor(monitor_path, start + QEMU_TIMEOUT_SECONDS))
                except (OSError, TimeoutError) as error:
                    problem = f"QEMU's monitor: {error}"
                if problem:
                    qemu.kill()
                    return problem
            status = qemu.wait(timeout=max(1, start + QEMU_TIMEOUT_SECONDS - time.monotonic()))
        except subprocess.TimeoutExpired:
            qemu.kill()
            return f"QEMU did not finish within {QEMU_TIMEOUT_SECONDS} s"
    seconds = time.monotonic() - start
    if status != ALL_JOBS_RUN:
        return LOADER_FAILURES.get(status, f"QEMU ended with status {status}")
    with open(serial_path, "rb") as f:
        serial = f.read()
    print(f"QEMU ({'KVM or TCG' if kvm else 'TCG'}): {seconds:.2f} s for the boot "
          "and all jobs")
    jobs = []
    output = b""
    attribute_mode = None
    for line in serial.splitlines(keepends=True):
        if line.startswith(b"attribute_mode="):
            attribute_mode = int(line.partition(b"=")[2], 16)
        elif line.startswith(b"exit="):
            jobs.append((int(line.partition(b"=")[2], 16), attribute_mode, output))
            output = b""
        else:
            output += line
    return jobs


def drop_accepted_differences(vga_bios, case, qemu, emulated):
    """Removes from both dumps the fields that differ as an accepted difference of the VGA BIOS
    says; returns the names of the differences found."""
    found = []
    accepted = {**DOCUMENTED_DIFFERENCES[vga_bios], **UNDECIDED_DIFFERENCES}
    for name, (cases, fields) in accepted.items():
        if cases is not None and case not in cases:
            continue
        for field, (qemu_value, emulated_values) in fields.items():
            if field not in qemu or qemu_value not in (None, qemu[field]):
                continue
            if emulated_values == ONLY_IN_QEMU:
                matches = field not in emulated
            else:
                matches = field in emulated and emulated[field] != qemu[field] and \
                    (emulated_values is None or emulated[field] in emulated_values)
            if matches:
                qemu.pop(field)
                emulated.pop(field, None)
                if name not in found:
                    found.append(name)
    return found


def print_accepted(accepted, kind):
    for name, where in accepted.items():
        status = "undecided" if name in UNDECIDED_DIFFERENCES else "documented"
        print(f"accepted difference ({status}): {name}; {kind} {', '.join(where)}")


def blink_of(attribute_mode):
    """The blink bit of the attribute controller's mode control register, as the dump writes it."""
    return f"{attribute_mode >> 3 & 1:02X}"


def parts_of(scenario):
    """(start state or None, command line) of an agreement scenario: a pair (STATE, line) has
    STATE.COM set up a start state before the line runs."""
    return scenario if isinstance(scenario, tuple) else (None, scenario)


def check_agreement(args, work):
    programs = [("C:\\TEXTPAL.COM", open(args.textpal, "rb").read()),
                ("C:\\DUMP.COM", open(args.dump, "rb").read())]
    if args.state:
        programs.append(("C:\\STATE.COM", open(args.state, "rb").read()))
    textpal, dump, state_program = range(3)
    emu_arguments = []
    jobs = []
    first_jobs = []  # per scenario, the index of its first job
    for state, line in map(parts_of, SCENARIOS):
        first_jobs.append(len(jobs))
        if state:
            if not args.state:
                print(f"the scenarios need STATE.COM (--state) for {state}")
                return 1
            emu_arguments.append(f"+{state}")
            jobs.append((state_program, OUTPUT_CONSOLE, tail_of(state)))
        emu_arguments.append(tail_of(line))
        jobs += [(textpal, OUTPUT_CONSOLE, tail_of(line)), (dump, OUTPUT_SERIAL, "")]
    emu_dir = os.path.join(work, "emu")
    os.mkdir(emu_dir)
    subprocess.run([args.emu_scenario, emu_dir] + emu_arguments, check=True)
    runs = run_qemu(work, build_image(args.loader, programs, jobs), args.vga_bios)
    if isinstance(runs, str):
        print(runs)
        return 1
    failures = 0
    accepted = {}
    for n, (scenario, first) in enumerate(zip(SCENARIOS, first_jobs), start=1):
        state, line = parts_of(scenario)
        title = (f"scenario {n}: " + (f"STATE {state}, " if state else "")
                 + f"TEXTPAL {line}".rstrip())
        job_count = 3 if state else 2
        if first + job_count > len(runs):
            print(f"{title}: QEMU left no exit code or dump (the session stopped early)")
            failures += 1
            continue
        problems = []
        if state and runs[first][0] != 0:
            problems.append(f"  STATE.COM {state} ended with exit code {runs[first][0]}")
        (code, _, _), (_, attribute_mode, dump_output) = runs[first + job_count - 2:first + job_count]
        with open(os.path.join(emu_dir, f"E{n}.TXT")) as f:
            expected = int(f.read().strip())
        with open(os.path.join(emu_dir, f"D{n}.TXT"), "rb") as f:
            emulated = fields_of(f.read())
        qemu = fields_of(dump_output)
        if "blink" in qemu:
            qemu["blink"] = blink_of(attribute_mode)
        for name in drop_accepted_differences(args.vga_bios, scenario, qemu, emulated):
            accepted.setdefault(name, []).append(str(n))
        if code != expected:
            problems.append(f"  exit code: QEMU {code}, emulated PC {expected}")
        problems += compare_dumps(qemu, emulated, "QEMU")
        if problems:
            failures += 1
            print(title)
            print("\n".join(problems))
    print_accepted(accepted, "scenarios")
    print(f"{len(SCENARIOS) - failures} of {len(SCENARIOS)} scenarios agree")
    return 0 if failures == 0 else 1


def check_video_bios(args, work):
    runs = run_qemu(work, build_image(args.loader, [("C:\\VIDEO.COM", open(args.video, "rb").read())],
                                      [(0, OUTPUT_SERIAL, "")]), args.vga_bios)
    if isinstance(runs, str):
        print(runs)
        return 1
    if len(runs) != 1:
        print("QEMU left no video probe output (the session stopped early)")
        return 1
    emulated_output = subprocess.run([args.emu_video], stdout=subprocess.PIPE,
                                     check=True).stdout
    qemu, emulated = cases_of(runs[0][2]), cases_of(emulated_output)
    if not qemu:
        print("QEMU's video probe output has no cases")
        return 1
    failures = 0
    accepted = {}
    for case in list(qemu) + [c for c in emulated if c not in qemu]:
        qemu_fields, emulated_fields = dict(qemu.get(case, {})), dict(emulated.get(case, {}))
        for name in drop_accepted_differences(args.vga_bios, case, qemu_fields,
                                              emulated_fields):
            accepted.setdefault(name, []).append(case)
        problems = compare_dumps(qemu_fields, emulated_fields, "QEMU")
        if problems:
            failures += 1
            print(f"case {case}")
            print("\n".join(problems))
    print_accepted(accepted, "cases")
    print(f"{len(qemu) - failures} of {len(qemu)} video BIOS cases agree")
    return 0 if failures == 0 else 1


def check_examples(args, work):
    if not args.state or not args.example:
        print("the examples check needs STATE.COM (--state) and the examples (--example)")
        return 1
    failures = 0
    accepted = {}
    runs = example_runs(args)
    for n, (title, name, program, runner, keys) in enumerate(runs, start=1):
        expected, emulated = run_on_emulated_pc(runner, keys, os.path.join(work, f"emu{n}"))
        state = keys_state(keys)
        programs = [(f"C:\\{name}.COM", open(program, "rb").read()),
                    ("C:\\DUMP.COM", open(args.dump, "rb").read()),
                    ("C:\\STATE.COM", open(args.state, "rb").read())]
        example, dump, state_program = range(3)
        jobs = ([(state_program, OUTPUT_CONSOLE, tail_of(state))] if state else []) + \
            [(example, OUTPUT_CONSOLE, ""), (dump, OUTPUT_SERIAL, "")]
        boot_dir = os.path.join(work, f"boot{n}")
        os.mkdir(boot_dir)
        qemu_runs = run_qemu(boot_dir, build_image(args.loader, programs, jobs), args.vga_bios)
        if isinstance(qemu_runs, str) or len(qemu_runs) != len(jobs):
            print(f"{title}: "
                  f"{qemu_runs if isinstance(qemu_runs, str) else 'QEMU left no exit code or dump'}")
            failures += 1
            continue
        problems = []
        if state and qemu_runs[0][0] != 0:
            problems.append(f"  STATE.COM {state} ended with exit code {qemu_runs[0][0]}")
        (code, _, _), (_, attribute_mode, dump_output) = qemu_runs[-2:]
        problems += compare_example_run(args.vga_bios, name, code, attribute_mode, dump_output,
                                        expected, emulated, accepted, title)
        if problems:
            failures += 1
            print(title)
            print("\n".join(problems))
    print_accepted(accepted, "examples")
    print(f"{len(runs) - failures} of {len(runs)} runs of the example programs agree")
    return 0 if failures == 0 else 1


def compare_example_run(vga_bios, name, code, attribute_mode, dump_output, expected, emulated,
                        accepted, title):
    """Lines describing how a run of an example in QEMU (its exit code, the attribute mode
    register and DUMP.COM's output) differs from the emulated PC's (exit code and dump fields);
    the accepted differences found are noted in accepted under the run's title."""
    qemu = fields_of(dump_output)
    emulated = dict(emulated)
    if "blink" in qemu:
        qemu["blink"] = blink_of(attribute_mode)
    for difference in drop_accepted_differences(vga_bios, name, qemu, emulated):
        accepted.setdefault(difference, []).append(title)
    problems = []
    if code != expected:
        problems.append(f"  exit code: QEMU {code}, emulated PC {expected}")
    return problems + compare_dumps(qemu, emulated, "QEMU")


# The example that the ctrl-break check breaks off, the keys typed ahead (the word the BIOS
# puts in the buffer for Ctrl-Break, 0000h, follows them on the emulated PC), and what its screen
# shows once it waits for the next key.
CTRL_BREAK_EXAMPLE = "PHONES"
CTRL_BREAK_KEYS = [(0x1C0D, "Enter")]   # into the edit dialog, with the underline cursor
CTRL_BREAK_WAITING = b" Edit entry "
CTRL_BREAK_EXIT_CODE = 255


def check_ctrl_break(args, work):
    runs = [(program, runner) for program, runner in args.example
            if example_name(program) == CTRL_BREAK_EXAMPLE]
    if not args.state or not runs:
        print(f"the ctrl-break check needs STATE.COM (--state) and {CTRL_BREAK_EXAMPLE}.COM "
              "(--example)")
        return 1
    program, runner = runs[0]
    expected, emulated = run_on_emulated_pc(runner, CTRL_BREAK_KEYS + [(0x0000, None)],
                                            os.path.join(work, "emu"), ctrl_break=True)
    state = keys_state(CTRL_BREAK_KEYS)
    programs = [(f"C:\\{CTRL_BREAK_EXAMPLE}.COM", open(program, "rb").read()),
                ("C:\\DUMP.COM", open(args.dump, "rb").read()),
                ("C:\\STATE.COM", open(args.state, "rb").read())]
    jobs = [(2, OUTPUT_CONSOLE, tail_of(state)), (0, OUTPUT_CONSOLE, ""), (1, OUTPUT_SERIAL, "")]

    def press_ctrl_break(monitor):
        # Waits for the program's screen, then presses Ctrl-Break on the machine's keyboard.
        while CTRL_BREAK_WAITING not in monitor.screen_text():
            if time.monotonic() > monitor.deadline:
                return f"QEMU never showed {CTRL_BREAK_WAITING!r}"
            time.sleep(0.1)
        monitor.command("sendkey ctrl-pause")
        return None

    qemu_runs = run_qemu(work, build_image(args.loader, programs, jobs), args.vga_bios,
                         press_ctrl_break)
    if isinstance(qemu_runs, str) or len(qemu_runs) != len(jobs):
        print(qemu_runs if isinstance(qemu_runs, str) else "QEMU left no exit code or dump")
        return 1
    (code, _, _), (_, attribute_mode, dump_output) = qemu_runs[-2:]
    accepted = {}
    problems = compare_example_run(args.vga_bios, CTRL_BREAK_EXAMPLE, code, attribute_mode,
                                   dump_output, expected, emulated, accepted, "Ctrl-Break")
    # Besides agreeing: the break ended the program with its exit code, and the console put the
    # cursor's shape back and the program its blinking.
    qemu = fields_of(dump_output)
    if code != CTRL_BREAK_EXIT_CODE:
        problems.append(f"  QEMU's exit code is {code}, not {CTRL_BREAK_EXIT_CODE}")
    if qemu.get("int10_03.shape") != "0607":
        problems.append(f"  QEMU's cursor shape is {qemu.get('int10_03.shape')}, not 0607")
    if blink_of(attribute_mode) != "01":
        problems.append("  QEMU's attribute bit 7 does not blink")
    print_accepted(accepted, "runs")
    if problems:
        print(f"{CTRL_BREAK_EXAMPLE} broken off with Ctrl-Break")
        print("\n".join(problems))
        return 1
    print(f"{CTRL_BREAK_EXAMPLE} broken off with Ctrl-Break: exit code {code}, the cursor and "
          "blinking put back, as on the emulated PC")
    return 0


CHECKS = {
    "agreement": check_agreement,
    "ctrl-break": check_ctrl_break,
    "examples": check_examples,
    "video-bios": check_video_bios,
}


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--loader", required=True)
    parser.add_argument("--textpal", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--video", required=True)
    parser.add_argument("--state", help="STATE.COM, for scenarios that start from a set-up state")
    parser.add_argument("--emu-scenario", required=True)
    parser.add_argument("--emu-video", required=True)
    parser.add_argument("--vga-bios", choices=list(VGA_BIOS_OPTIONS), default="seabios",
                        help="the VGA BIOS of the machine's VGA")
    parser.add_argument("--example", action="append", default=[], type=example_argument,
                        metavar="PROG.COM=EMU_RUNNER")
    parser.add_argument("--keep", action="store_true", help="keep the work folder and say where")
    parser.add_argument("check", choices=list(CHECKS))
    args = parser.parse_args()
    if not os.path.exists(VGA_BIOS_ROMS.get(args.vga_bios, os.devnull)):
        print(f"{VGA_BIOS_ROMS[args.vga_bios]} is not installed: skipped")
        return SKIPPED
    return run_check(args, CHECKS, QEMU)


if __name__ == "__main__":
    sys.exit(main())
