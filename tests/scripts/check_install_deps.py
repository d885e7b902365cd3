#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""scripts/install-deps.sh against a stand-in dpkg-query that reports chosen package states and
a stand-in apt-get that only records how it was called: which states count as installed, what
is installed and how (waiting for the package lock), and the question asked on a terminal.

  check_install_deps.py SCRIPT
"""

import os
import pty
import select
import subprocess
import sys
import tempfile

FAKE_DPKG_QUERY = """#!/bin/sh
# Prints "name state" for each package the states file names, as dpkg-query -W -f does.
status=0
for package in "$@"; do
    case "$package" in -*) continue ;; esac
    line=$(grep "^$package " "$FAKE_STATES")
    if [ -n "$line" ]; then echo "$line"; else echo "no packages found matching $package" >&2; status=1; fi
done
exit $status
"""
FAKE_APT_GET = """#!/bin/sh
echo "$*" >> "$FAKE_APT_LOG"
"""
FAKE_SUDO = """#!/bin/sh
exec "$@"
"""
BASE = ["cmake", "ninja-build", "make", "g++", "binutils", "libgtest-dev", "libgmock-dev",
        "zlib1g-dev", "libpng-dev", "libncurses-dev", "console-setup-linux"]
LOCK_WAIT = "-o DPkg::Lock::Timeout=600"


def all_installed(**states):
    return {**{name: "installed" for name in BASE}, **states}


# (what the case shows, extra arguments, package states, environment, terminal answer or None
# for no terminal, packages expected to be installed or None for no apt-get at all, exit code)
CASES = [
    ("every package installed", [], all_installed(), {}, None, None, 0),
    ("waiting for triggers counts as installed", ["man-db"],
     all_installed(**{"man-db": "triggers-pending", "cmake": "triggers-awaited"}), {}, None, None, 0),
    ("half-installed, unpacked and config-files count as missing", ["dosbox", "qemu-system-x86"],
     all_installed(dosbox="half-installed", **{"qemu-system-x86": "config-files",
                                               "libpng-dev": "unpacked"}),
     {}, None, ["libpng-dev", "dosbox", "qemu-system-x86"], 0),
    ("a package dpkg does not know is missing", ["lintian"], all_installed(), {}, None,
     ["lintian"], 0),
    ("no terminal: installs without asking", ["mandoc"], all_installed(), {}, None, ["mandoc"], 0),
    ("CI=true on a terminal: installs without asking", ["mandoc"], all_installed(),
     {"CI": "true"}, "", ["mandoc"], 0),
    ("--yes on a terminal: installs without asking", ["--yes", "mandoc"], all_installed(), {}, "",
     ["mandoc"], 0),
    ("a person on a terminal says no", ["mandoc"], all_installed(), {}, "n", None, 1),
    ("a person on a terminal just presses Enter", ["mandoc"], all_installed(), {}, "", None, 1),
    ("a person on a terminal says yes", ["mandoc"], all_installed(), {}, "y", ["mandoc"], 0),
]
QUESTION = b"Install them with apt-get? [y/N]"


def run_on_terminal(command, env, answer):
    """Runs the command with a terminal as standard input and error; answers the question when
    it comes. Returns (exit code, what the terminal showed)."""
    controller, terminal = pty.openpty()
    process = subprocess.Popen(command, env=env, stdin=terminal, stdout=subprocess.DEVNULL,
                               stderr=terminal, close_fds=True)
    os.close(terminal)
    shown = b""
    answered = False
    while True:
        ready, _, _ = select.select([controller], [], [], 30)
        if not ready:
            process.kill()
            break
        try:
            data = os.read(controller, 1024)
        except OSError:
            break
        if not data:
            break
        shown += data
        if QUESTION in shown and not answered:
            os.write(controller, answer.encode() + b"\n")
            answered = True
    os.close(controller)
    return process.wait(), shown


def main():
    script = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        fake_bin = os.path.join(work, "bin")
        os.mkdir(fake_bin)
        for name, text in [("dpkg-query", FAKE_DPKG_QUERY), ("apt-get", FAKE_APT_GET),
                           ("sudo", FAKE_SUDO)]:
            path = os.path.join(fake_bin, name)
            with open(path, "w") as f:
                f.write(text)
            os.chmod(path, 0o755)
        states_file = os.path.join(work, "states")
        apt_log = os.path.join(work, "apt.log")
        for title, arguments, states, extra_env, answer, expected_install, expected_code in CASES:
            with open(states_file, "w") as f:
                f.writelines(f"{name} {state}\n" for name, state in states.items())
            if os.path.exists(apt_log):
                os.remove(apt_log)
            env = {k: v for k, v in os.environ.items() if k != "CI"}
            env.update(extra_env, PATH=fake_bin + ":" + os.environ["PATH"],
                       FAKE_STATES=states_file, FAKE_APT_LOG=apt_log)
            command = [script] + arguments
            if answer is None:
                result = subprocess.run(command, env=env, stdin=subprocess.DEVNULL,
                                        capture_output=True)
                code, shown = result.returncode, result.stderr
            else:
                code, shown = run_on_terminal(command, env, answer)
            calls = open(apt_log).read().splitlines() if os.path.exists(apt_log) else []
            problems = []
            if code != expected_code:
                problems.append(f"exit code {code}, expected {expected_code}")
            asked = QUESTION in shown
            should_ask = answer is not None and "CI" not in extra_env and "--yes" not in arguments
            if asked != should_ask:
                problems.append("asked before installing" if asked else "did not ask")
            if expected_install is None:
                if calls:
                    problems.append(f"apt-get was called: {calls}")
            else:
                installs = [c for c in calls if " install " in f" {c} "]
                wanted = f"install -y -qq {' '.join(expected_install)}"
                if len(installs) != 1 or not installs[0].endswith(wanted):
                    problems.append(f"apt-get calls {calls}, expected one ending '{wanted}'")
                if not calls or any(LOCK_WAIT not in c for c in calls):
                    problems.append(f"an apt-get call does not wait for the lock: {calls}")
            if problems:
                failures += 1
                print(f"FAIL: {title}: " + "; ".join(problems))
                print("  output: " + shown.decode(errors="replace").replace("\n", "\n  "))
    print(f"install-deps.sh: {len(CASES) - failures} of {len(CASES)} cases as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
