#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""scripts/install-deps.sh against a stand-in dpkg-query that reports chosen package states and
a stand-in apt-get that records how it was called: which states count as installed, what is
installed and how, and the question asked on a terminal; then with a stand-in apt-get that
finds the package lock held by a live process (the script must wait, say so, and go on when the
process has ended) or fails otherwise (the script must fail at once, with apt-get's message).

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
if [ -n "${FAKE_APT_ERROR:-}" ]; then
    echo "$FAKE_APT_ERROR" >&2
    exit 100
fi
if [ -n "${FAKE_LOCK_HOLDER:-}" ] && kill -0 "$FAKE_LOCK_HOLDER" 2>/dev/null; then
    echo "E: Could not get lock /var/lib/dpkg/lock-frontend. It is held by process $FAKE_LOCK_HOLDER (dpkg)" >&2
    echo "N: Be aware that removing the lock file is not a solution and may break your system." >&2
    echo "E: Unable to acquire the dpkg frontend lock (/var/lib/dpkg/lock-frontend), is another process using it?" >&2
    exit 100
fi
"""
FAKE_SUDO = """#!/bin/sh
exec "$@"
"""
BASE = ["cmake", "ninja-build", "make", "g++", "binutils", "libgtest-dev", "libgmock-dev",
        "zlib1g-dev", "libpng-dev", "libncurses-dev", "console-setup-linux"]
LOCK_WAIT = "-o DPkg::Lock::Timeout=60"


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
        failures += check_lock_held(script, fake_bin, states_file, apt_log)
        failures += check_real_error(script, fake_bin, states_file, apt_log)
    cases = len(CASES) + 2
    print(f"install-deps.sh: {cases - failures} of {cases} cases as expected")
    return 1 if failures else 0


def fake_environment(fake_bin, states_file, apt_log, **extra):
    """The environment of a run that has mandoc missing, with the stand-ins first on PATH."""
    with open(states_file, "w") as f:
        f.writelines(f"{name} {state}\n" for name, state in all_installed().items())
    if os.path.exists(apt_log):
        os.remove(apt_log)
    env = {k: v for k, v in os.environ.items() if k != "CI"}
    env.update(extra, PATH=fake_bin + ":" + os.environ["PATH"], FAKE_STATES=states_file,
               FAKE_APT_LOG=apt_log)
    return env


def check_lock_held(script, fake_bin, states_file, apt_log):
    """Another process holds the lock: the script says so and waits; when that process ends it
    installs and succeeds."""
    holder = subprocess.Popen(["sleep", "3600"])
    env = fake_environment(fake_bin, states_file, apt_log, FAKE_LOCK_HOLDER=str(holder.pid))
    process = subprocess.Popen([script, "mandoc"], env=env, stdin=subprocess.DEVNULL,
                               stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    said = b""
    for line in process.stderr:  # until the script says it waits (or ends)
        said += line
        if b"Waiting for the package lock" in line:
            break
    waited = process.poll() is None
    holder.kill()
    holder.wait()
    said += process.stderr.read()
    code = process.wait()
    calls = open(apt_log).read().splitlines() if os.path.exists(apt_log) else []
    problems = []
    if not waited:
        problems.append("ended while the lock was held")
    if b"held by process %d (dpkg)" % holder.pid not in said:
        problems.append("did not say which process holds the lock")
    if code != 0:
        problems.append(f"exit code {code} after the lock was released")
    if not calls or not calls[-1].endswith("install -y -qq mandoc"):
        problems.append(f"did not install after the lock was released: {calls}")
    if problems:
        print("FAIL: lock held by a live process: " + "; ".join(problems))
        print("  output: " + said.decode(errors="replace").replace("\n", "\n  "))
    return 1 if problems else 0


def check_real_error(script, fake_bin, states_file, apt_log):
    """apt-get fails for another reason: the script fails at once and shows why."""
    error = "E: Unable to locate package mandoc"
    env = fake_environment(fake_bin, states_file, apt_log, FAKE_APT_ERROR=error)
    result = subprocess.run([script, "mandoc"], env=env, stdin=subprocess.DEVNULL,
                            capture_output=True, timeout=120)
    calls = open(apt_log).read().splitlines() if os.path.exists(apt_log) else []
    problems = []
    if result.returncode == 0:
        problems.append("exit code 0")
    if error.encode() not in result.stderr:
        problems.append("apt-get's message not shown")
    if len(calls) != 1:
        problems.append(f"apt-get called {len(calls)} times: {calls}")
    if problems:
        print("FAIL: apt-get fails: " + "; ".join(problems))
        print("  output: " + result.stderr.decode(errors="replace").replace("\n", "\n  "))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
