#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The FreeDOS package TEXTPAL.ZIP as a FreeDOS user gets it.

  freedos_package_check.py --package TEXTPAL.ZIP --textpal TEXTPAL.COM --dump DUMP.COM
                           --source-root DIR

Checks what the archive holds (the FreeDOS layout in 8.3 names; the LSM entry and its fields,
its version the program's own and its addresses in the LSM's form; README.TXT and LICENSE.TXT in
ASCII with CR LF, within 80 columns; how to install it; the licence and the font notice; the
program as built; the whole project zipped inside), then unzips it into a folder, mounts that as C: in a headless
DOSBox and runs BIN\\TEXTPAL.COM /T from it: the exit code must be 0 and DUMP.COM's screen dump
must show the colour table.

Exit status: 0 when everything holds, 1 otherwise, 77 when DOSBox is not installed.
"""

import argparse
import io
import os
import re
import subprocess
import sys
import zipfile

from dosbox_check import (exit_code_levels, read_fields, run_check, run_dosbox_batch,
                          screen_rows)

EXPECTED_FILES = {
    "APPINFO/TEXTPAL.LSM", "BIN/TEXTPAL.COM", "DOC/TEXTPAL/README.TXT",
    "DOC/TEXTPAL/LICENSE.TXT", "SOURCE/TEXTPAL/SOURCES.ZIP",
}
LSM_FIELDS = ["Title", "Version", "Entered-date", "Description", "Keywords", "Author",
              "Maintained-by", "Primary-site", "Platforms", "Copying-policy"]
EIGHT_THREE = re.compile(r"^[A-Z0-9_~!#$%&'()@^{}-]{1,8}(\.[A-Z0-9_~!#$%&'()@^{}-]{1,3})?$")
# Sources that a package missing them could not be built from.
REQUIRED_SOURCES = ["CMakeLists.txt", "LICENSE", "NOTICE", "README.md",
                    "src/platform/dos/dos_build.cmake", "src/platform/dos/com.ld",
                    "src/front/help.cpp", "cmake/TextpalDosBuild.cmake",
                    "cmake/textpal_package.cmake", "benchmarks/trivial_program.cpp",
                    "tests/examples/examples_tests.cmake", "scripts/textpal.sh", "scripts/test.sh",
                    "scripts/install-deps.sh", "debian/control", "debian/rules"]
# The texts a user reads on an 80-column screen: an 80th character would wrap the line.
READABLE_COLUMNS = 79
# An LSM address: "user@host (Name)".
LSM_ADDRESS = re.compile(r"^\S+@\S+\.\S+ \([^()]+\)$")
# What README.TXT tells of installing: with FreeDOS's package tools, and by hand.
INSTALL_WORDS = ["FDINST INSTALL TEXTPAL.ZIP", "FDIMPLES", "By hand", "UNZIP TEXTPAL.ZIP"]
# The colour table at power-on: colour n, its palette register, its red, green and blue.
TABLE_ROWS = [
    (0, 0x00, "00,00,00"), (1, 0x01, "00,00,2A"), (6, 0x14, "2A,15,00"), (7, 0x07, "2A,2A,2A"),
    (8, 0x38, "15,15,15"), (15, 0x3F, "3F,3F,3F"),
]


def words(text):
    return " ".join(text.split())


def program_version(source_root):
    """The version the program's help screen shows, in the LSM's form: "0.10 (beta)" as
    "0.10 beta"."""
    with open(os.path.join(source_root, "src", "front", "help.h"), encoding="utf-8") as f:
        found = re.search(r'kVersionCharacters\[\] = "([^"]*)"', f.read())
    return found.group(1).replace("(", "").replace(")", "") if found else None


def project_files(source_root):
    """The files of the sources' own git checkout (tracked, and new ones not ignored), or None
    when the sources are no checkout of their own."""
    try:
        top = subprocess.run(["git", "rev-parse", "--show-toplevel"], cwd=source_root,
                             check=True, capture_output=True, text=True).stdout.strip()
        if os.path.realpath(top) != os.path.realpath(source_root):
            return None
        listed = subprocess.run(["git", "ls-files", "-z", "--cached", "--others",
                                 "--exclude-standard"], cwd=source_root, check=True,
                                capture_output=True).stdout.decode().split("\0")
    except (OSError, subprocess.CalledProcessError):
        return None
    return {name for name in listed if name and os.path.isfile(os.path.join(source_root, name))
            and not os.path.islink(os.path.join(source_root, name))}


def check_dos_text(name, data, problems, columns=None):
    """ASCII with CR LF line ends only (and, with columns, no line wider); returns the text."""
    try:
        text = data.decode("ascii")
    except UnicodeDecodeError:
        problems.append(f"{name} is not ASCII")
        text = data.decode("latin-1")
    if not data.endswith(b"\r\n") or data.count(b"\n") != data.count(b"\r\n") \
            or data.count(b"\r") != data.count(b"\r\n"):
        problems.append(f"{name} does not end every line with CR LF")
    for number, line in enumerate(text.split("\r\n"), 1):
        if columns is not None and len(line) > columns:
            problems.append(f"{name} line {number} is {len(line)} characters wide")
    return text


def check_archive(args, archive):
    problems = []
    names = {info.filename for info in archive.infolist() if not info.is_dir()}
    if names != EXPECTED_FILES:
        problems.append(f"the package holds {sorted(names)}, expected {sorted(EXPECTED_FILES)}")
    for name in names:
        for part in name.split("/"):
            if not EIGHT_THREE.match(part):
                problems.append(f"{name}: '{part}' is no 8.3 DOS name")
    present = names & EXPECTED_FILES

    if "APPINFO/TEXTPAL.LSM" in present:
        lsm = check_dos_text("TEXTPAL.LSM", archive.read("APPINFO/TEXTPAL.LSM"), problems)
        lines = lsm.split("\r\n")
        if lines[0] != "Begin3" or "End" not in lines:
            problems.append("TEXTPAL.LSM does not run from Begin3 to End")
        fields = {}
        for line in lines[1:]:
            name, colon, value = line.partition(":")
            if colon:
                fields[name] = value.strip()
        for field in LSM_FIELDS:
            if not fields.get(field):
                problems.append(f"TEXTPAL.LSM has no {field}")
        version = program_version(args.source_root)
        if fields.get("Version") != version:
            problems.append(f"TEXTPAL.LSM gives version {fields.get('Version')}, not the "
                            f"program's {version}")
        for field in ["Author", "Maintained-by"]:
            if not LSM_ADDRESS.match(fields.get(field, "")):
                problems.append(f"TEXTPAL.LSM's {field} is not in the form 'address (name)': "
                                f"{fields.get(field)}")
        if not re.fullmatch(r"\d{4}-\d{2}-\d{2}", fields.get("Entered-date", "")):
            problems.append(f"TEXTPAL.LSM's Entered-date is no date: {fields.get('Entered-date')}")
        if fields.get("Copying-policy") != "MIT":
            problems.append(f"TEXTPAL.LSM's Copying-policy is {fields.get('Copying-policy')}")

    if "DOC/TEXTPAL/README.TXT" in present:
        readme = check_dos_text("README.TXT", archive.read("DOC/TEXTPAL/README.TXT"), problems,
                                READABLE_COLUMNS)
        for switch in ["/?", "/T", "/I", "/B", "/R n", "/W n r g b", "/F n", "/D"]:
            if switch not in readme:
                problems.append(f"README.TXT does not name {switch}")
        for words_ in INSTALL_WORDS:
            if words_ not in readme:
                problems.append(f"README.TXT does not tell '{words_}'")

    if "DOC/TEXTPAL/LICENSE.TXT" in present:
        licence = words(check_dos_text("LICENSE.TXT", archive.read("DOC/TEXTPAL/LICENSE.TXT"),
                                       problems, READABLE_COLUMNS))
        for source in ["LICENSE", "NOTICE"]:
            with open(os.path.join(args.source_root, source), encoding="utf-8") as f:
                expected = words(f.read().replace("\u00a9", "(C)"))
            if expected not in licence:
                problems.append(f"LICENSE.TXT does not carry {source} word for word")

    if "BIN/TEXTPAL.COM" in present:
        with open(args.textpal, "rb") as f:
            if archive.read("BIN/TEXTPAL.COM") != f.read():
                problems.append("BIN/TEXTPAL.COM is not the TEXTPAL.COM built")

    if "SOURCE/TEXTPAL/SOURCES.ZIP" in present:
        with zipfile.ZipFile(io.BytesIO(archive.read("SOURCE/TEXTPAL/SOURCES.ZIP"))) as sources:
            held = {name for name in sources.namelist() if not name.endswith("/")}
            for required in REQUIRED_SOURCES:
                if required not in held:
                    problems.append(f"SOURCES.ZIP lacks {required}")
            # The whole project: every file of the checkout, and nothing else.
            files = project_files(args.source_root)
            if files is not None and held != files:
                problems.append(f"SOURCES.ZIP lacks {sorted(files - held)[:10]} and holds "
                                f"{sorted(held - files)[:10]} beyond the project's files")
            # Every core source that goes into TEXTPAL.COM, as it is in the tree.
            for folder in ["src/text", "src/runtime", "src/console", "src/palette", "src/front",
                           "src/platform/dos"]:
                for name in sorted(os.listdir(os.path.join(args.source_root, folder))):
                    path = f"{folder}/{name}"
                    with open(os.path.join(args.source_root, path), "rb") as f:
                        if path not in held or sources.read(path) != f.read():
                            problems.append(f"SOURCES.ZIP does not hold {path} as it is")
    return problems


def check_in_dosbox(args, archive, work):
    """Unzips the package as C:, runs BIN\\TEXTPAL.COM /T from it; the problems seen."""
    folder = os.path.join(work, "c")
    os.mkdir(folder)
    archive.extractall(folder)
    with open(args.dump, "rb") as source, open(os.path.join(folder, "DUMP.COM"), "wb") as copy:
        copy.write(source.read())
    batch = ["@echo off", "cls", "BIN\\TEXTPAL.COM /T"]
    batch += [f"IF ERRORLEVEL {level} ECHO {level} >> EXIT.TXT" for level in exit_code_levels(0)]
    batch.append("DUMP > SCREEN.TXT")
    run_dosbox_batch(folder, batch)

    exit_file, dump_file = os.path.join(folder, "EXIT.TXT"), os.path.join(folder, "SCREEN.TXT")
    if not (os.path.exists(exit_file) and os.path.exists(dump_file)):
        return ["DOSBox left no exit code or screen dump (the session stopped early)"]
    problems = []
    with open(exit_file) as f:
        level = int(f.read().split()[-1])
    if level != 0:
        problems.append(f"BIN\\TEXTPAL.COM /T ended with exit code {level}")
    rows = [" ".join(row.split()) for row in screen_rows(read_fields(dump_file))]
    for colour, register, rgb in TABLE_ROWS:
        expected = f"Color: {colour} Palette Value: 0x{register:02X} RGB Value: {rgb} DEMO TEXT"
        if expected not in rows:
            problems.append(f"the screen shows no row '{expected}'")
    if problems:
        problems.append("the screen:\n" + "\n".join(f"  |{row}|" for row in rows if row))
    return problems


def check_package(args, work):
    with zipfile.ZipFile(args.package) as archive:
        problems = check_archive(args, archive)
        problems += check_in_dosbox(args, archive, work)
    for problem in problems:
        print(problem)
    print(f"FreeDOS package: {'all checks passed' if not problems else f'{len(problems)} problems'}")
    return 0 if not problems else 1


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--package", required=True)
    parser.add_argument("--textpal", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--source-root", required=True)
    parser.add_argument("--keep", action="store_true", help="keep the work folder and say where")
    args = parser.parse_args()
    args.check = "package"
    return run_check(args, {"package": check_package}, "dosbox")


if __name__ == "__main__":
    sys.exit(main())
