#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The blocks of figures in the documents, each between two marker lines that name it:

    <!-- NAME: begin (written by SCRIPT) -->
    ...
    <!-- NAME: end -->

A script that measures something writes its block with write(); a test compares what the script
measures now with read(). As a command: doc_block.py write|read DOCUMENT NAME (write takes the
block's text on standard input).
"""
import re
import sys


def _span(document, name):
    """The text of the document, and where the block's text starts and ends in it."""
    with open(document, encoding="utf-8") as f:
        text = f.read()
    begin = re.search(rf"^<!-- {re.escape(name)}: begin .*-->\n", text, re.M)
    end = re.search(rf"^<!-- {re.escape(name)}: end -->$", text, re.M)
    if not begin or not end or end.start() < begin.end():
        sys.exit(f"{document} has no block '{name}' between marker lines")
    return text, begin.end(), end.start()


def read(document, name):
    text, start, stop = _span(document, name)
    return text[start:stop]


def write(document, name, block):
    """Puts block between the markers; unchanged documents are not written again."""
    text, start, stop = _span(document, name)
    if block and not block.endswith("\n"):
        block += "\n"
    new = text[:start] + block + text[stop:]
    if new != text:
        with open(document, "w", encoding="utf-8") as f:
            f.write(new)


if __name__ == "__main__":
    if len(sys.argv) != 4 or sys.argv[1] not in ("read", "write"):
        sys.exit("usage: doc_block.py write|read DOCUMENT NAME")
    if sys.argv[1] == "read":
        sys.stdout.write(read(sys.argv[2], sys.argv[3]))
    else:
        write(sys.argv[2], sys.argv[3], sys.stdin.read())
