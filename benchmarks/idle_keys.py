#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""The processor time a console-library program takes while it waits for a key, as a table.

    benchmarks/idle_keys.py BUILD_DIR [--seconds N]

Each example runs live in a tmux pane (a server of its own, 100x30) until its screen shows the
text it waits at; then its processor time (user + system, from /proc/PID/schedstat, to the
nanosecond) is read before and after N seconds of waiting (10 by default), and given as a share
of one core. The key viewer and the windows demo poll the keyboard the documented way
(`while (!KeyWaiting()) CheckCtrlBreak();`); a share near 0 % says such a poll sleeps rather
than spins: each check that finds nothing a second time in a timer tick sleeps until a key or
the next tick. The floor to read it against, in the last row: a process that does nothing but
wake once a tick (Perl's select, one system call a wake-up), measured the same way. The machine
may be shared: run it on a quiet machine.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time


def tmux(socket, *arguments):
    return subprocess.run(["tmux", "-L", socket, *arguments], check=False, text=True,
                          stdout=subprocess.PIPE, stderr=subprocess.DEVNULL).stdout


def wait_for_screen(socket, text, limit=30.0):
    """Waits (at most limit seconds) until the pane shows text."""
    deadline = time.monotonic() + limit
    while time.monotonic() < deadline:
        if text in tmux(socket, "capture-pane", "-p"):
            return True
        time.sleep(0.1)
    return False


def cpu_seconds(pid):
    """The processor time the process has taken so far."""
    with open(f"/proc/{pid}/schedstat", encoding="ascii") as schedstat:
        return int(schedstat.read().split()[0]) / 1e9


def share_of(pid, seconds):
    """The share of one core that the process takes in the next seconds."""
    before, start = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    after, end = cpu_seconds(pid), time.monotonic()
    return (after - before) / (end - start)


def floor_share(seconds):
    """The share of a core that waking once a timer tick (55 ms) takes on this machine."""
    process = subprocess.Popen(["perl", "-e", "select(undef, undef, undef, 0.0549) while 1"])
    try:
        time.sleep(0.5)  # started
        return share_of(process.pid, seconds)
    finally:
        process.kill()
        process.wait()


def idle_share(program, waits_at, seconds):
    """The share of one core that program takes while it waits at the screen text waits_at."""
    socket = f"textpal-idle-{os.getpid()}-{os.path.basename(program)}"
    try:
        subprocess.run(["tmux", "-L", socket, "-f", "/dev/null", "new-session", "-d", "-x", "100",
                        "-y", "30", f"exec {program}"], check=True,
                       env={**os.environ, "TERM": "xterm"})
        if not wait_for_screen(socket, waits_at):
            sys.exit(f"idle_keys: {program} never showed '{waits_at}'")
        return share_of(int(tmux(socket, "display", "-p", "#{pane_pid}")), seconds)
    finally:
        tmux(socket, "kill-server")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build directory (with the examples keyview, windemo)")
    parser.add_argument("--seconds", type=float, default=10.0, help="how long each program waits")
    arguments = parser.parse_args()
    if shutil.which("tmux") is None:
        sys.exit("idle_keys: needs tmux")
    cases = [
        ("key viewer, `while (!EnhancedKeyWaiting()) CheckCtrlBreak();`", "keyview", "Esc ends."),
        ("windows demo, `while (!KeyWaiting()) CheckCtrlBreak();`", "windemo",
         "Press a key to end."),
    ]
    print(f"| Waiting for a key in tmux ({arguments.seconds:g} s) | Processor time, share of a core |")
    print("| --- | --- |")
    for title, program, waits_at in cases:
        share = idle_share(os.path.join(arguments.build, program), waits_at, arguments.seconds)
        print(f"| {title} | {share * 100:.2f} % |")
    print(f"| floor: a process waking once a tick, doing nothing else | "
          f"{floor_share(arguments.seconds) * 100:.2f} % |")


if __name__ == "__main__":
    main()
