#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The sizes of the DOS programs a build makes, as the table docs/development.md shows:
TEXTPAL.COM as shipped, the same with the whole console library linked in, and the console
library's examples (each links in only what it uses of the library).

    size_table.py BUILD_DIR                    prints the table
    size_table.py BUILD_DIR --write DOCUMENT   writes it into DOCUMENT's block "sizes"
    size_table.py BUILD_DIR --check DOCUMENT   fails when DOCUMENT's block is not what the
                                               build makes now
"""
import argparse
import os
import sys

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import doc_block  # noqa: E402

PROGRAMS = [
    ("TEXTPAL.COM", "the palette utility, as shipped"),
    ("TEXTPAL-WHOLE-CONSOLE.COM", "the same with the whole console library linked in (built for "
                                  "the comparison only)"),
    ("HELLO.COM", "example: a window, colours, one line"),
    ("KEYVIEW.COM", "example: windows, a frame, keys, lines that scroll"),
    ("WINDEMO.COM", "example: two windows, line and character insertion and deletion, tab, "
                    "cursor shapes, a tone, a timed wait, a key"),
    ("PHONES.COM", "example: a menu bar, pull-down menus, a scrolling list, dialogs with a field "
                   "editor, key names, cursor shapes, tones, bright backgrounds, an exit step"),
]


def table(build):
    lines = ["| Program | What it is | Size |", "| --- | --- | --- |"]
    for name, what in PROGRAMS:
        size = os.path.getsize(os.path.join(build, name))
        lines.append(f"| `{name}` | {what} | {size:,} bytes |")
    return "\n".join(lines) + "\n"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build")
    action = parser.add_mutually_exclusive_group()
    action.add_argument("--write", metavar="DOCUMENT")
    action.add_argument("--check", metavar="DOCUMENT")
    arguments = parser.parse_args()
    made = table(arguments.build)
    if arguments.write:
        doc_block.write(arguments.write, "sizes", made)
    elif arguments.check:
        written = doc_block.read(arguments.check, "sizes")
        if written != made:
            sys.exit(f"{arguments.check} shows other sizes than the build makes now "
                     f"(scripts/sizes.sh writes them):\n--- written\n{written}--- made\n{made}")
        print("the sizes written are the build's")
    else:
        sys.stdout.write(made)


if __name__ == "__main__":
    main()
