#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The terminal matrix of docs/terminals.md, from the verdicts of the terminal tests: a folder
holding a file for each terminal run, named as the tests name it (xterm, vte, ..., and
linux-console-vga, linux-console-fb), with the lines tests/terminal/judge_terminal.py and
linux_console_test.py --verdicts print ("mode live", "/W ok", "/F FAIL: why", "--reset n/a: why").

    terminal_matrix.py VERDICTS                    prints the rows of the terminals run
    terminal_matrix.py VERDICTS --write DOCUMENT   puts them into DOCUMENT's block
                                                   "terminal matrix", each with the terminal's
                                                   version and today's date; rows of terminals
                                                   not run stay as they were
    terminal_matrix.py VERDICTS --check DOCUMENT   fails when a terminal run shows other results
                                                   than its row in DOCUMENT (exits 77 when no
                                                   terminal was run)
"""
import argparse
import datetime
import json
import os
import subprocess
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_block  # noqa: E402

BLOCK = "terminal matrix"
COLUMNS = ["/W", "/R", "/T", "/F", "Ctrl-C", "--reset", "input"]
ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
# The npm packages the xterm.js test installs, as their lock file pins them.
NPM_LOCK = os.path.join(ROOT, "tests", "terminal", "xtermjs", "package-lock.json")
# Each terminal: its name in the table, and the package whose version it shows: a Debian package,
# or after "npm:" one of NPM_LOCK's.
TERMINALS = {
    "xterm": ("xterm", "xterm"),
    "vte": ("VTE", "libvte-2.91-0"),
    "urxvt": ("rxvt-unicode", "rxvt-unicode"),
    "mlterm": ("mlterm", "mlterm"),
    "st": ("st", "stterm"),
    "tmux": ("tmux", "tmux"),
    "screen": ("GNU screen", "screen"),
    "konsole": ("konsole", "konsole"),
    "zutty": ("zutty", "zutty"),
    "kitty": ("kitty", "kitty"),
    "alacritty": ("alacritty", "alacritty"),
    "xtermjs": ("xterm.js", "npm:@xterm/xterm"),
    "linux-console-vga": ("Linux console, VGA text", "linux-image-amd64"),
    "linux-console-fb": ("Linux console, framebuffer", "linux-image-amd64"),
    "linux-console-drm": ("Linux console, DRM (bochs-drm)", "linux-image-amd64"),
}
HEADER = ("| terminal | version | measured | mode | "
          + " | ".join(f"`{column}`" for column in COLUMNS) + " |")
RULE = "|" + "---|" * (3 + 1 + len(COLUMNS))
RESULTS = 1 + len(COLUMNS)  # the mode and the verdicts: the cells a check compares


def results(path):
    """The mode and a cell for each column ("ok", "FAIL", "n/a"; "" when the test gave none)."""
    verdicts = {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            name, _, verdict = line.rstrip("\n").partition(" ")
            verdicts.setdefault(name, verdict)
    return [verdicts.get("mode", "missing")] + [verdicts.get(column, "").split(":")[0]
                                                for column in COLUMNS]


def version(package):
    if package.startswith("npm:"):
        return npm_version(package[len("npm:"):])
    return debian_version(package)


def npm_version(package):
    """The version the lock file pins, which is the one npm ci installs."""
    with open(NPM_LOCK, encoding="utf-8") as f:
        return json.load(f)["packages"][f"node_modules/{package}"]["version"]


def debian_version(package):
    """The installed version, or the one apt would install (the console test's kernel is taken
    out of its package without installing it)."""
    found = subprocess.run(["dpkg-query", "-W", "-f", "${Version}", package],
                           capture_output=True, text=True)
    if found.returncode == 0 and found.stdout.strip():
        return found.stdout.strip()
    policy = subprocess.run(["apt-cache", "policy", package], capture_output=True, text=True)
    for line in policy.stdout.splitlines():
        name, _, value = line.strip().partition(": ")
        if name == "Candidate" and value != "(none)":
            return value
    return "?"


def cells(row):
    return [cell.strip() for cell in row.strip().strip("|").split("|")]


def run_terminals(verdicts):
    return [kind for kind in TERMINALS if os.path.isfile(os.path.join(verdicts, kind))]


def written_rows(document):
    """The rows of the document's table, by the terminal's name in the table."""
    rows = {}
    for line in doc_block.read(document, BLOCK).splitlines():
        if line.startswith("| ") and line != HEADER:
            rows[cells(line)[0]] = line
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("verdicts")
    action = parser.add_mutually_exclusive_group()
    action.add_argument("--write", metavar="DOCUMENT")
    action.add_argument("--check", metavar="DOCUMENT")
    arguments = parser.parse_args()
    run = run_terminals(arguments.verdicts)

    if arguments.check:
        if not run:
            print("no terminal was run: nothing to compare")
            return 77
        written = written_rows(arguments.check)
        problems = []
        for kind in run:
            name = TERMINALS[kind][0]
            now = results(os.path.join(arguments.verdicts, kind))
            row = written.get(name)
            if row is None:
                problems.append(f"{name}: no row, and the run now gives {' '.join(now)}")
            elif cells(row)[3:3 + RESULTS] != now:
                problems.append(f"{name}: written {' '.join(cells(row)[3:3 + RESULTS])}, "
                                f"the run now gives {' '.join(now)}")
        if problems:
            print(f"{arguments.check} does not show what the terminals do now "
                  "(scripts/terminal-matrix.sh --write writes it):")
            print("\n".join(problems))
            return 1
        print(f"the matrix agrees with the runs of {', '.join(run)}")
        return 0

    today = f"{datetime.date.today():%Y-%m-%d}"
    rows = written_rows(arguments.write) if arguments.write else {}
    for kind in run:
        name, package = TERMINALS[kind]
        now = results(os.path.join(arguments.verdicts, kind))
        rows[name] = "| " + " | ".join([name, version(package), today] + now) + " |"
    order = [name for name, _ in TERMINALS.values()]
    table = [HEADER, RULE] + [rows[name] for name in order if name in rows]
    if arguments.write:
        doc_block.write(arguments.write, BLOCK, "\n".join(table) + "\n")
    else:
        print("\n".join(table))
    return 0


if __name__ == "__main__":
    sys.exit(main())
