#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The complete example in the console library's reference is examples/key_viewer.cpp, which the
tests build and run: the reference's code block must read as the file does after its opening
comment line (and its licence line).

  check_reference_example.py SOURCE_DIR
"""
import os
import re
import sys


def main():
    root = sys.argv[1]
    with open(os.path.join(root, "docs", "console-library.md")) as f:
        reference = f.read()
    section = reference.split("## A complete example", 1)[-1]
    block = re.search(r"```cpp\n(.*?)```", section, re.S)
    with open(os.path.join(root, "examples", "key_viewer.cpp")) as f:
        lines = f.read().split("\n")
    if lines[0].startswith("// SPDX-License-Identifier:"):
        lines = lines[1:]
    program = "\n".join(lines[1:])
    if block is None or block.group(1) != program:
        print("docs/console-library.md's complete example is not examples/key_viewer.cpp")
        return 1
    print("the reference's complete example is examples/key_viewer.cpp")
    return 0


if __name__ == "__main__":
    sys.exit(main())
