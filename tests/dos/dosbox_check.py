#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""End-to-end checks of TEXTPAL.COM in DOSBox, run headless.

  dosbox_check.py --textpal T --dump D --probe P --state S --emu-scenario E agreement
      Runs a session of command lines in DOSBox (after CLS, each line followed by its exit code
      and DUMP.COM's screen dump; some preceded by STATE.COM setting up a start state that other
      programs leave behind) and the same lines on the emulated PC from power-on
      (emu_scenario), and compares exit codes and dumps field by field.

  dosbox_check.py ... vectors-memory
      Runs TEXTPAL.COM 50 times in one DOSBox session, normal ends and range errors mixed, and
      checks that the vectors of int 00h, 23h and 24h and the largest free DOS memory block are
      the same after the runs as before them (PROBE.COM reports them).

  dosbox_check.py ... video-bios
      Runs VIDEO.COM in DOSBox and the same probe on the emulated PC (emu_video_probe): the
      video BIOS functions a text-mode program may call (mode sets, cursor, pages, scrolling,
      characters in text and graphics modes, palette and DAC, font loads and font information,
      adapter information), each case followed by the registers returned, the video bytes of
      the BIOS data area and a screen dump, compared case by case and field by field, but for
      the accepted differences named below.

  dosbox_check.py ... old-cpu
      Runs the programs given with --old-cpu (STATE.COM behind the start-up stub's processor
      check, built to read the FLAGS of an 80286 or an 8086) as "PROG PARK": each must print
      only the one line OLD_CPU_MESSAGE and end with exit code 1, before STATE.COM runs.

  dosbox_check.py ... --example PROG.COM=EMU_RUNNER ... examples
      Runs each example program on the console library after CLS, once for each of its runs in
      EXAMPLE_RUNS (tests/examples/example_runs.py), with the run's keys typed ahead into the
      BIOS keyboard buffer by STATE.COM, then DUMP.COM; and the same on the emulated PC from
      power-on (EMU_RUNNER: emu_scenario built with the example), and compares exit codes and
      dumps field by field.

Besides agreeing with the emulated PC, some scenarios must show given texts and DAC values in
DOSBox itself (DOSBOX_SHOWS).

Exit status: 0 when everything agrees, 1 on a difference, 77 when DOSBox is not installed.
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples"))
from example_runs import EXAMPLE_RUNS, keys_state  # noqa: E402

SKIPPED = 77
DOSBOX_TIMEOUT_SECONDS = 300

# Command lines of the agreement session, run in this order on one machine: what one line
# leaves on the screen and in the adapter (DAC, blink setting) is where the next one starts, and
# the screen fills up and scrolls as the session goes on. A pair (STATE, line) runs
# STATE.COM STATE first.
SCENARIOS = [
    "",                        # no arguments: the palette table
    "/T",
    "/R 1",
    ("PARK", "/R 1"),          # the cursor left below the screen by another program
    "/R 16",                   # range errors, exit code 1
    "/R 0x10",
    "/R",
    "/R /T",
    "/W 1 64 0 0",
    "/W 16 0 0 0",
    "/W 1 2",
    "/W 1 63 0 0 /R 99",       # the write stays, then a range error
    "/W 4 10 20 30 /R 4 /T",   # a write, then a read and the table showing it
    "/? /T /W 2 0 0 0",        # help with other switches: only the help screen
    "/W 3 0 0 0 /?",
    "/I /D",                   # bright backgrounds, then the attribute grid
    "/B /D",                   # blinking, then the grid
    "/t /Tx T -T foo /X",      # one table; the rest is no switch
    "/F 0",                    # fade: a cleared screen, the colours back
    "/F 0 /T",                 # fade, clear, then the table in the empty window
    "/F x",
    "/F /T",
    # Start states that other programs leave: other screens (each clears the screen), then
    # states within mode 3.
    ("ROWS43", "/T"),
    "/D",                      # the grid after the table in 43 rows: it scrolls
    ("ROWS50", "/D /T"),
    ("ROWS28", "/R 1 /T"),
    ("LINES200", "/T"),
    ("COLS40", "/T /R 1"),     # lines longer than the row wrap, and scroll
    ("MONO", "/T"),
    ("MONO", "/W 1 63 0 0 /R 1"),
    ("MODE3", "/T"),
    ("PAGE1", "/R 1 /T"),      # the output goes to the active page
    ("MODE3", "/R 2"),
    ("NOCURSOR", "/R 3"),      # the cursor stays hidden
    ("BLOCKCUR", "/F 0 /T"),
    ("NOBLINK", "/D"),
    ("PALETTE", "/T /R 1 /R 14"),
    ("MODE3", "/B"),
    "/W 1 0x2A $15 3Fh /R 1",  # hexadecimal values
    "/D /T /D",                # a full screen that scrolls
    "/I",
    "/B",
    # Last, since the rows byte stays 0 for every later line: a BIOS without the rows byte. The
    # fade before it leaves the screen empty with the cursor at the top, so that the lines need
    # no scrolling, which DOSBox's BIOS confines to the rows that byte gives.
    "/F 0",
    ("ROWS0", "/R 1 /R 2 /R 3"),
]

# What DOSBox itself must show after some scenarios, whatever the emulated PC says: the screen
# text (a row that reads exactly so, trailing blanks dropped), DAC entries, a blank screen, the
# DAC as the scenario before left it, the cursor on one of the screen's 25 rows, and the row just
# above the cursor's row (what the run printed last, before its line end).
DOSBOX_SHOWS = {
    "/R 1": [("row", "0x00 0x00 0x2A")],
    ("PARK", "/R 1"): [("line above cursor", "0x00 0x00 0x2A"), ("cursor on screen", None)],
    # Colour 1 as "/W 1 0x2A $15 3Fh" left it, colours 2 and 3 as at power-on.
    ("ROWS0", "/R 1 /R 2 /R 3"): [("row", "0x2A 0x15 0x3F"), ("row", "0x00 0x2A 0x00"),
                                  ("row", "0x00 0x2A 0x2A"), ("cursor on screen", None)],
    "/R 16": [("row", 'ERROR: Color value "16" not between 0-15')],
    "/? /T /W 2 0 0 0": [("row", "usage: TEXTPAL.COM [options]")],
    "/W 1 63 0 0 /R 99": [("dac.01", "3F 00 00"), ("row", 'ERROR: Color value "99" not between 0-15')],
    "/F 0": [("blank screen", None), ("dac as before", None)],
    "/F 0 /T": [("first row", " Color: 0     Palette Value: 0x00    RGB Value: 00,00,00        DEMO TEXT")],
}

# Where the emulated PC and DOSBox's video BIOS differ on purpose, each accepted difference by
# name: the cases it is found in (None: every case) and per field DOSBox's value (None: any) and
# the emulated PC's values. The emulated PC keeps to the IBM VGA documentation, and where that
# says nothing, to QEMU's VGA BIOS (SeaBIOS), the other reference (tests/qemu).
GRAPHICS_CASES = {"mode12", "mode13", "graphics12", "graphics13", "graphics_rom_font",
                  "graphics_user_font"}
VIDEO_BIOS_DOCUMENTED_DIFFERENCES = {
    # A font load that recalculates the screen (AX = 1111h, 1112h, 1110h) recomputes the regen
    # length (004Ch) for the new number of rows; DOSBox leaves mode 03h's 1000h.
    # (43 rows of 8 lines at 350 lines take 1B00h, 21 rows of 16 0E00h, 14 rows of 14 lines at
    # 200 lines 0900h.)
    "font load recomputes the regen length": ({"font8x14", "font8x8", "font_user_recalculated",
                                               "scan_lines_350_font8x8", "scan_lines_350_font8x16",
                                               "scan_lines_200_font8x14"}, {
        "bios.004C.page_size": ("1000", {"1200", "2000", "1900", "1B00", "0E00", "0900"}),
        "bda.4D": ("10", {"12", "20", "19", "1B", "0E", "09"}),
    }),
    # Mode 07h set after 12h BL = 30h has selected 350 lines is the monochrome mode of 350 lines,
    # 720 by 350 with the 8x14 font (9 dots wide), as the EGA's; it has no 200-line form and takes
    # 350 lines then too. DOSBox sets the 400-line mode with the 8x16 font whatever was selected.
    "mode 07h of 350 lines": ({"scan_lines_350_mode07", "scan_lines_200_mode07"}, {
        "bda.85": ("10", {"0E"}),
        "bios.0085.char_height": ("10", {"0E"}),
        "int10_1130.cx": ("0010", {"000E"}),
        "font.02.same_as": ("02", {"01"}),
        "font.06.same_as": ("01", {"06"}),
    }),
    # 1A00h returns AL = 1Ah and BX; AH is no result and stays 1Ah (as in QEMU); DOSBox clears it.
    "1A00h leaves AH": (None, {"int10_1A00.ax": ("001A", {"1A1A"})}),
    # The 9-dot replacement tables of the 8x14 and 8x16 fonts (1130h BH = 5 and 7) are two tables
    # (as in QEMU); DOSBox gives one address for both.
    "two 9-dot replacement tables": (None, {"font.07.same_as": ("05", {"07"})}),
    # A graphics mode has no cursor: the mode set records the shape of the mode's parameter table,
    # 0000h (as QEMU does); DOSBox keeps the shape of the mode before.
    "no cursor shape in a graphics mode": (GRAPHICS_CASES, {
        "bios.0060.cursor_shape": (None, {"0000"}),
        "int10_03.shape": (None, {"0000"}),
        "int10_03.page00.cx": (None, {"0000"}),
        "bda.60": (None, {"00"}),
        "bda.61": (None, {"00"}),
    }),
    # 05h with a page number above 7 changes nothing (as in QEMU); DOSBox takes the number modulo
    # 8 and shows a page the program did not ask for (page 1 for 9).
    "05h with a page above 7": ({"page_beyond_last"}, {
        "int10_0F.bx": ("0100", {"0300"}),
        "bda.4F": ("10", {"30"}),
        "bda.62": ("01", {"03"}),
        "bios.004E.page_offset": ("1000", {"3000"}),
        "bios.0062.active_page": ("01", {"03"}),
    }),
}

# The same for the agreement session: {name: (scenarios, fields)}.
AGREEMENT_DOCUMENTED_DIFFERENCES = {
    "font load recomputes the regen length": (
        {("ROWS43", "/T"), "/D", ("ROWS50", "/D /T"), ("ROWS28", "/R 1 /T")},
        VIDEO_BIOS_DOCUMENTED_DIFFERENCES["font load recomputes the regen length"][1]),
}

# Where DOSBox's video BIOS damages the screen, each by name: {name: (case, field prefix)}; the
# fields are not compared with DOSBox. The emulated PC blanks the window, as a count of 0 does.
VIDEO_BIOS_DOSBOX_FAULTS = {
    # A scroll count (06h/07h) above the window's height: DOSBox moves cells from outside the
    # window, from memory before the page, into rows outside the window.
    "scroll count above the window height": ("scroll_beyond_height", "row."),
}



def example_name(path):
    """HELLO for .../HELLO.COM."""
    return os.path.splitext(os.path.basename(path))[0].upper()


OLD_CPU_MESSAGE = "TEXTPAL needs a 386 or later.\r\n"

VECTOR_RUNS = [
    "/R 1", "/R 16", "/I", "/W 1 64 0 0", "/B", "/W 2 10 20 30", "/R", "/T", "foo", "/?",
]
VECTOR_RUN_COUNT = 50
SCREEN_ROWS = 25


def dosbox_conf(folder):
    return "\n".join([
        "[sdl]", "output=surface",
        "[dosbox]", "machine=svga_s3",
        "[cpu]", "core=normal", "cycles=max",
        "[mixer]", "nosound=true",
        "[dos]", "keyboardlayout=none",
        "[autoexec]", f"mount c \"{folder}\"", "c:", "call RUN.BAT", "exit", ""])


def run_dosbox_batch(folder, lines):
    """Writes RUN.BAT into folder (mounted as C:) and runs it in a headless DOSBox."""
    with open(os.path.join(folder, "RUN.BAT"), "w", newline="\r\n") as batch:
        batch.write("\n".join(lines) + "\n")
    conf = os.path.join(folder, "..", "dosbox.conf")
    with open(conf, "w") as f:
        f.write(dosbox_conf(folder))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy",
               HOME=os.path.dirname(conf))
    subprocess.run(["timeout", str(DOSBOX_TIMEOUT_SECONDS), "dosbox", "-conf", conf,
                    "-noconsole"], env=env, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=False)


def fields_of(output):
    """Dump output (bytes) as {name: value}, in order."""
    fields = {}
    for line in output.decode("latin-1").splitlines():
        name, _, value = line.partition("=")
        fields[name] = value
    return fields


def read_fields(path):
    """A dump file as {name: value}, in file order."""
    with open(path, "rb") as f:
        return fields_of(f.read())


def split_scenario(scenario):
    """(start state or None, command line) of a SCENARIOS entry."""
    return scenario if isinstance(scenario, tuple) else (None, scenario)


def tail_of(line):
    """The DOS command tail of a command line: the blank after the program name included."""
    return " " + line if line else ""


def exit_code_levels(expected):
    """The ERRORLEVEL values to test after a run expected to end with `expected`.

    IF ERRORLEVEL n holds for codes >= n, so the last level that holds is the greatest level not
    above the actual code. With both `expected` and `expected` + 1 among the levels, that is
    `expected` exactly when the code is `expected`; the others only narrow down a wrong code.
    """
    levels = {0, 1, 2, 100, 200, 255, expected}
    if expected < 255:
        levels.add(expected + 1)
    return sorted(levels)


def describe_level(level, levels):
    later = [n for n in levels if n > level]
    return str(level) if not later or later[0] == level + 1 else f"{level}..{later[0] - 1}"


def printable(hex_chars):
    text = ""
    for i in range(0, len(hex_chars), 2):
        code = int(hex_chars[i:i + 2], 16)
        text += chr(code) if 32 <= code < 127 else "."
    return text


def describe_row_difference(name, dosbox, emulated, reference="DOSBox"):
    cells = max(len(dosbox), len(emulated)) // 2
    differing = [c for c in range(cells) if dosbox[2 * c:2 * c + 2] != emulated[2 * c:2 * c + 2]]
    lines = [f"  {name}: columns {', '.join(map(str, differing[:20]))}"
             + (" ..." if len(differing) > 20 else "") + " differ"]
    if name.endswith(".chars"):
        width = max(len(reference), len("emulated PC")) + 2
        lines.append(f"    {reference + ':':{width}} |{printable(dosbox)}|")
        lines.append(f"    {'emulated PC:':{width}} |{printable(emulated)}|")
    else:
        for c in differing[:20]:
            lines.append(f"    column {c}: {reference} {dosbox[2 * c:2 * c + 2]}, "
                         f"emulated PC {emulated[2 * c:2 * c + 2]}")
    return lines


def screen_rows(fields):
    """The text rows of a dump, trailing blanks dropped."""
    rows = []
    n = 0
    while f"row.{n:02X}.chars" in fields:
        rows.append(printable(fields[f"row.{n:02X}.chars"]).rstrip())
        n += 1
    return rows


def dac_of(fields):
    return {name: value for name, value in fields.items() if name.startswith("dac.")}


def cursor_row(fields):
    return int(fields.get("int10_03.position", "FFFF"), 16) >> 8


def check_dosbox_shows(scenario, fields, previous):
    """Lines describing what DOSBox's dump lacks of what the scenario must show."""
    problems = []
    rows = screen_rows(fields)
    for kind, value in DOSBOX_SHOWS.get(scenario, []):
        if kind == "row" and value not in rows:
            problems.append(f"  DOSBox shows no row reading {value!r}")
        elif kind == "first row" and (not rows or rows[0] != value):
            problems.append(f"  DOSBox's first row is not {value!r}")
        elif kind.startswith("dac.") and fields.get(kind) != value:
            problems.append(f"  DOSBox {kind} is {fields.get(kind)}, not {value}")
        elif kind == "blank screen" and (any(rows) or fields.get("int10_03.position") != "0000"):
            problems.append("  DOSBox's screen is not blank with the cursor at the top left")
        elif kind == "dac as before" and (previous is None or dac_of(fields) != dac_of(previous)):
            problems.append("  DOSBox's DAC is not what it was before the scenario")
        elif kind == "cursor on screen" and cursor_row(fields) >= SCREEN_ROWS:
            problems.append(f"  DOSBox's cursor is off the screen: {fields.get('int10_03.position')}")
        elif kind == "line above cursor" and not 0 < cursor_row(fields) <= len(rows):
            problems.append(f"  DOSBox's cursor is on no row below a screen row: {fields.get('int10_03.position')}")
        elif kind == "line above cursor" and rows[cursor_row(fields) - 1] != value:
            problems.append(f"  DOSBox shows no {value!r} on the row above the cursor")
    return problems


def compare_dumps(dosbox, emulated, reference="DOSBox"):
    """Lines describing every field in which the two dumps differ; `dosbox` is the dump of the
    machine named `reference`."""
    lines = []
    for name in list(dosbox) + [n for n in emulated if n not in dosbox]:
        a, b = dosbox.get(name), emulated.get(name)
        if a == b:
            continue
        if a is None or b is None:
            lines.append(f"  {name}: only in the {'emulated PC' if a is None else reference} dump")
        elif name.startswith("row."):
            lines.extend(describe_row_difference(name, a, b, reference))
        else:
            lines.append(f"  {name}: {reference} {a}, emulated PC {b}")
    return lines


def drop_documented_differences(differences, case, dosbox_fields, emulated_fields):
    """Removes from both dumps of a case (or scenario) the fields that differ as one of the
    documented differences says; returns the names of the differences found."""
    found = set()
    for difference, (cases, fields) in differences.items():
        if cases is not None and case not in cases:
            continue
        for name, (dosbox_value, emulated_values) in fields.items():
            if (name in dosbox_fields and name in emulated_fields
                    and dosbox_value in (None, dosbox_fields[name])
                    and emulated_fields[name] in emulated_values
                    and dosbox_fields[name] != emulated_fields[name]):
                del dosbox_fields[name], emulated_fields[name]
                found.add(difference)
    return found


def check_agreement(args, work):
    emu_dir = os.path.join(work, "emu")
    os.mkdir(emu_dir)
    emu_arguments = []
    for state, line in map(split_scenario, SCENARIOS):
        emu_arguments += ([f"+{state}"] if state else []) + [tail_of(line)]
    subprocess.run([args.emu_scenario, emu_dir] + emu_arguments, check=True)
    expected_codes = []
    for n in range(1, len(SCENARIOS) + 1):
        with open(os.path.join(emu_dir, f"E{n}.TXT")) as f:
            expected_codes.append(int(f.read().strip()))

    dos_dir = os.path.join(work, "c")
    os.mkdir(dos_dir)
    shutil.copy(args.textpal, os.path.join(dos_dir, "TEXTPAL.COM"))
    shutil.copy(args.dump, os.path.join(dos_dir, "DUMP.COM"))
    shutil.copy(args.state, os.path.join(dos_dir, "STATE.COM"))
    batch = ["@echo off", "cls"]
    for n, (scenario, code) in enumerate(zip(SCENARIOS, expected_codes), start=1):
        state, line = split_scenario(scenario)
        if state:
            batch.append(f"STATE {state}")
        batch.append(f"TEXTPAL {line}".rstrip())
        # Redirection is set up even when the condition fails, so append (>>) to a fresh file.
        batch.extend(f"IF ERRORLEVEL {level} ECHO {level} >> E{n}.TXT"
                     for level in exit_code_levels(code))
        batch.append(f"DUMP > D{n}.TXT")
    run_dosbox_batch(dos_dir, batch)

    failures = 0
    previous = None
    accepted = {}
    for n, (scenario, expected) in enumerate(zip(SCENARIOS, expected_codes), start=1):
        state, line = split_scenario(scenario)
        title = (f"scenario {n}: " + (f"STATE {state}, " if state else "")
                 + f"TEXTPAL {line}".rstrip())
        exit_file = os.path.join(dos_dir, f"E{n}.TXT")
        dump_file = os.path.join(dos_dir, f"D{n}.TXT")
        if not (os.path.exists(exit_file) and os.path.exists(dump_file)):
            print(f"{title}: DOSBox left no exit code or dump (the session stopped early)")
            failures += 1
            continue
        with open(exit_file) as f:
            level = int(f.read().split()[-1])
        problems = []
        if level != expected:
            levels = exit_code_levels(expected)
            problems.append(f"  exit code: DOSBox {describe_level(level, levels)}, "
                            f"emulated PC {expected}")
        dosbox_fields = read_fields(dump_file)
        problems += check_dosbox_shows(scenario, dosbox_fields, previous)
        previous = dict(dosbox_fields)
        emulated_fields = read_fields(os.path.join(emu_dir, f"D{n}.TXT"))
        for name in drop_documented_differences(AGREEMENT_DOCUMENTED_DIFFERENCES, scenario,
                                                dosbox_fields, emulated_fields):
            accepted.setdefault(name, []).append(str(n))
        problems += compare_dumps(dosbox_fields, emulated_fields)
        if problems:
            failures += 1
            print(title)
            print("\n".join(problems))
    for name, scenarios in accepted.items():
        print(f"accepted difference: {name}; scenarios {', '.join(scenarios)}")
    print(f"{len(SCENARIOS) - failures} of {len(SCENARIOS)} scenarios agree")
    return 0 if failures == 0 else 1


def check_vectors_memory(args, work):
    dos_dir = os.path.join(work, "c")
    os.mkdir(dos_dir)
    shutil.copy(args.textpal, os.path.join(dos_dir, "TEXTPAL.COM"))
    shutil.copy(args.probe, os.path.join(dos_dir, "PROBE.COM"))
    batch = ["@echo off", "cls", "PROBE > BEFORE.TXT"]
    for n in range(VECTOR_RUN_COUNT):
        batch.append(f"TEXTPAL {VECTOR_RUNS[n % len(VECTOR_RUNS)]}")
    batch += ["PROBE > AFTER.TXT"]
    run_dosbox_batch(dos_dir, batch)

    paths = [os.path.join(dos_dir, name) for name in ("BEFORE.TXT", "AFTER.TXT")]
    if not all(os.path.exists(p) for p in paths):
        print("DOSBox left no probe output (the session stopped early)")
        return 1
    before, after = (read_fields(p) for p in paths)
    if set(before) != {"vector.00", "vector.23", "vector.24", "largest_free_block"}:
        print(f"unexpected probe output: {before}")
        return 1
    differences = [f"  {name}: before {before[name]}, after {after.get(name)}"
                   for name in before if before[name] != after.get(name)]
    if differences:
        print(f"after {VECTOR_RUN_COUNT} runs of TEXTPAL.COM:")
        print("\n".join(differences))
        return 1
    print(f"after {VECTOR_RUN_COUNT} runs: " +
          ", ".join(f"{name} {value}" for name, value in before.items()) + " unchanged")
    return 0


def cases_of(output):
    """Video probe output (bytes) as {case: {name: value}}."""
    cases = {}
    fields = None
    for line in output.decode("latin-1").splitlines():
        name, _, value = line.partition("=")
        if name == "case":
            fields = cases.setdefault(value, {})
        elif fields is not None:
            fields[name] = value
    return cases


def split_cases(path):
    """A video probe output file as {case: {name: value}}."""
    with open(path, "rb") as f:
        return cases_of(f.read())


def check_video_bios(args, work):
    dos_dir = os.path.join(work, "c")
    os.mkdir(dos_dir)
    shutil.copy(args.video, os.path.join(dos_dir, "VIDEO.COM"))
    run_dosbox_batch(dos_dir, ["@echo off", "VIDEO > V.TXT"])
    dosbox_file = os.path.join(dos_dir, "V.TXT")
    if not os.path.exists(dosbox_file):
        print("DOSBox left no video probe output (the session stopped early)")
        return 1
    emu_file = os.path.join(work, "emu.txt")
    with open(emu_file, "wb") as f:
        subprocess.run([args.emu_video], stdout=f, check=True)
    dosbox, emulated = split_cases(dosbox_file), split_cases(emu_file)
    if not dosbox:
        print("DOSBox's video probe output has no cases")
        return 1
    failures = 0
    accepted = set()
    for case in list(dosbox) + [c for c in emulated if c not in dosbox]:
        dosbox_fields, emulated_fields = dict(dosbox.get(case, {})), dict(emulated.get(case, {}))
        accepted.update(drop_documented_differences(VIDEO_BIOS_DOCUMENTED_DIFFERENCES, case,
                                                    dosbox_fields, emulated_fields))
        for fault, (fault_case, prefix) in VIDEO_BIOS_DOSBOX_FAULTS.items():
            if fault_case == case:
                for fields in (dosbox_fields, emulated_fields):
                    for name in [n for n in fields if n.startswith(prefix)]:
                        del fields[name]
                accepted.add(fault)
        problems = compare_dumps(dosbox_fields, emulated_fields)
        if problems:
            failures += 1
            print(f"case {case}")
            print("\n".join(problems))
    for name in sorted(accepted):
        print(f"accepted difference: {name}")
    print(f"{len(dosbox) - failures} of {len(dosbox)} video BIOS cases agree")
    return 0 if failures == 0 else 1


def check_old_cpu(args, work):
    dos_dir = os.path.join(work, "c")
    os.mkdir(dos_dir)
    names = []
    batch = ["@echo off"]
    for n, path in enumerate(args.old_cpu, start=1):
        name = f"OLD{n}"
        names.append((name, os.path.basename(path)))
        shutil.copy(path, os.path.join(dos_dir, f"{name}.COM"))
        batch.append(f"{name} PARK > {name}.TXT")
        batch.extend(f"IF ERRORLEVEL {level} ECHO {level} >> {name}E.TXT"
                     for level in exit_code_levels(1))
    run_dosbox_batch(dos_dir, batch)
    failures = 0
    for name, program in names:
        output_file = os.path.join(dos_dir, f"{name}.TXT")
        exit_file = os.path.join(dos_dir, f"{name}E.TXT")
        if not (os.path.exists(output_file) and os.path.exists(exit_file)):
            print(f"{program}: DOSBox left no output or exit code (the session stopped early)")
            failures += 1
            continue
        with open(output_file, "rb") as f:
            output = f.read().decode("latin-1")
        with open(exit_file) as f:
            level = int(f.read().split()[-1])
        if output != OLD_CPU_MESSAGE or level != 1:
            failures += 1
            print(f"{program}: printed {output!r}, exit code "
                  f"{describe_level(level, exit_code_levels(1))}; expected {OLD_CPU_MESSAGE!r}, 1")
    print(f"{len(names) - failures} of {len(names)} older processors turned away")
    return 0 if failures == 0 and names else 1


def example_runs(args):
    """(title, DOS name, program, emulated-PC runner, keys) of every run of the examples given."""
    runs = []
    for program, runner in args.example:
        name = example_name(program)
        for n, keys in enumerate(EXAMPLE_RUNS[name], start=1):
            title = name if len(EXAMPLE_RUNS[name]) == 1 else f"{name} run {n}"
            runs.append((title, name, program, runner, keys))
    return runs


def run_on_emulated_pc(runner, keys, emu_dir, ctrl_break=False):
    """Runs an example on the emulated PC from power-on with the keys typed ahead (and
    Ctrl-Break pressed); returns its exit code and dump fields."""
    os.mkdir(emu_dir)
    states = [f"+{keys_state(keys)}"] if keys else []
    states += ["+CTRLBREAK"] if ctrl_break else []
    subprocess.run([runner, emu_dir] + states + [""], check=True)
    with open(os.path.join(emu_dir, "E1.TXT")) as f:
        expected = int(f.read().strip())
    return expected, read_fields(os.path.join(emu_dir, "D1.TXT"))


def check_examples(args, work):
    dos_dir = os.path.join(work, "c")
    os.mkdir(dos_dir)
    for name in ("DUMP.COM", "STATE.COM"):
        shutil.copy(getattr(args, name.split(".")[0].lower()), os.path.join(dos_dir, name))
    batch = ["@echo off"]
    runs = []
    for n, (title, name, program, runner, keys) in enumerate(example_runs(args), start=1):
        shutil.copy(program, os.path.join(dos_dir, f"{name}.COM"))
        expected, emulated = run_on_emulated_pc(runner, keys, os.path.join(work, f"emu{n}"))
        runs.append((n, title, expected, emulated))
        batch.append("cls")
        state = keys_state(keys)
        if state:
            batch.append(f"STATE {state}")
        batch.append(name)
        batch.extend(f"IF ERRORLEVEL {level} ECHO {level} >> E{n}.TXT"
                     for level in exit_code_levels(expected))
        batch.append(f"DUMP > D{n}.TXT")
    run_dosbox_batch(dos_dir, batch)

    failures = 0
    for n, title, expected, emulated in runs:
        exit_file = os.path.join(dos_dir, f"E{n}.TXT")
        dump_file = os.path.join(dos_dir, f"D{n}.TXT")
        if not (os.path.exists(exit_file) and os.path.exists(dump_file)):
            print(f"{title}: DOSBox left no exit code or dump (the session stopped early)")
            failures += 1
            continue
        with open(exit_file) as f:
            level = int(f.read().split()[-1])
        problems = []
        if level != expected:
            problems.append(f"  exit code: DOSBox {describe_level(level, exit_code_levels(expected))}, "
                            f"emulated PC {expected}")
        problems += compare_dumps(read_fields(dump_file), emulated)
        if problems:
            failures += 1
            print(title)
            print("\n".join(problems))
    print(f"{len(runs) - failures} of {len(runs)} runs of the example programs agree")
    return 0 if failures == 0 and runs else 1


CHECKS = {
    "agreement": check_agreement,
    "examples": check_examples,
    "vectors-memory": check_vectors_memory,
    "video-bios": check_video_bios,
    "old-cpu": check_old_cpu,
}


def example_argument(text):
    """(program, emulated-PC runner) of a --example argument."""
    program, separator, runner = text.partition("=")
    if not separator or example_name(program) not in EXAMPLE_RUNS:
        raise argparse.ArgumentTypeError(f"{text!r} is no PROG.COM=EMU_RUNNER of a known example")
    return program, runner


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--textpal", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--probe", required=True)
    parser.add_argument("--state", required=True)
    parser.add_argument("--emu-scenario", required=True)
    parser.add_argument("--video", required=True)
    parser.add_argument("--emu-video", required=True)
    parser.add_argument("--old-cpu", action="append", default=[])
    parser.add_argument("--example", action="append", default=[], type=example_argument,
                        metavar="PROG.COM=EMU_RUNNER")
    parser.add_argument("--keep", action="store_true", help="keep the work folder and say where")
    parser.add_argument("check", choices=list(CHECKS))
    args = parser.parse_args()
    return run_check(args, CHECKS, "dosbox")


def run_check(args, checks, emulator):
    """Runs the chosen check in a work folder of its own, or skips it when the emulator is not
    installed; the folder goes afterwards unless --keep asked to keep it."""
    if shutil.which(emulator) is None:
        print(f"{emulator} is not installed: skipped")
        return SKIPPED
    work = tempfile.mkdtemp(prefix=f"textpal-{emulator}-")
    try:
        return checks[args.check](args, work)
    finally:
        if args.keep:
            print(f"work folder: {work}")
        else:
            shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
