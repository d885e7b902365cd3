#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The README's package build works on a fresh machine: the scripts/install-deps.sh line before
its dpkg-buildpackage line, with the packages install-deps.sh always installs, names every
package the build needs: build-essential and dpkg-dev, which dpkg-buildpackage itself checks
for, and each of debian/control's Build-Depends that the nocheck profile keeps
(debhelper-compat comes with debhelper).

  check_package_build_deps.py SOURCE_DIR
"""

import os
import re
import sys


def installed_always(script):
    """The packages of install-deps.sh's packages=(...) list."""
    match = re.search(r"^packages=\((.*?)\)", script, re.S | re.M)
    return set(match.group(1).replace('"$@"', "").split()) if match else set()


def readme_install_line(readme):
    """The packages named on the install-deps.sh line that comes before dpkg-buildpackage."""
    lines = readme.splitlines()
    for i, line in enumerate(lines):
        if "dpkg-buildpackage" in line and line.startswith("    "):
            for earlier in reversed(lines[:i]):
                words = earlier.split()
                if words and words[0] == "scripts/install-deps.sh":
                    return set(w for w in words[1:] if not w.startswith("-"))
                if not earlier.startswith("    "):
                    break
            return set()
    return None


def build_depends(control):
    """debian/control's Build-Depends without those of the nocheck profile, by package name."""
    match = re.search(r"^Build-Depends:(.*?)^\S", control, re.S | re.M)
    needed = set()
    for item in match.group(1).split(","):
        item = item.strip()
        if not item or "<!nocheck>" in item:
            continue
        name = item.split()[0]
        needed.add("debhelper" if name == "debhelper-compat" else name)
    return needed


def main():
    root = sys.argv[1]
    read = lambda *path: open(os.path.join(root, *path)).read()  # noqa: E731
    named = readme_install_line(read("README.md"))
    if named is None:
        print("README.md has no dpkg-buildpackage line")
        return 1
    have = named | installed_always(read("scripts", "install-deps.sh"))
    needed = build_depends(read("debian", "control")) | {"build-essential", "dpkg-dev"}
    missing = sorted(needed - have)
    if missing:
        print("the README's package build would lack: " + " ".join(missing))
        return 1
    print("the README's package build installs all it needs: " + " ".join(sorted(needed)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
