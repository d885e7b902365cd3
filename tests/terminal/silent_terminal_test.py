#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""textpal on a terminal that answers nothing: a pseudo-terminal that nobody reads, textpal's
controlling terminal and standard output. Its questions go unanswered, so it must give up after
its documented time limit (1 second), run on the fresh emulated VGA instead (/R 1 shows the VGA's
own blue, 0x00 0x00 0x2A), exit 0, and leave the terminal's settings as they were.

The bound on the time is loose on purpose (the machine is shared): it catches a wait per
question or a wait without end, not a slow machine. Usage: silent_terminal_test.py TEXTPAL
"""
import os
import select
import sys
import termios
import time

TIME_LIMIT_SECONDS = 1
BOUND_SECONDS = TIME_LIMIT_SECONDS + 9  # a wait per question (18 of them) takes 18

textpal = sys.argv[1]
master, slave = os.openpty()
settings_before = termios.tcgetattr(slave)
started = time.monotonic()
child = os.fork()
if child == 0:
    os.setsid()
    import fcntl
    fcntl.ioctl(slave, termios.TIOCSCTTY, 0)
    for fd in (0, 1, 2):
        os.dup2(slave, fd)
    os.execv(textpal, [textpal, "/R", "1"])

# Nobody reads the terminal until the program has ended (its output fits the terminal's buffer).
deadline = started + 30
status = None
while status is None and time.monotonic() < deadline:
    pid, code = os.waitpid(child, os.WNOHANG)
    if pid:
        status = code
    else:
        time.sleep(0.01)
elapsed = time.monotonic() - started
if status is None:
    os.kill(child, 9)
    sys.exit("textpal did not end within 30 seconds")

output = b""
while select.select([master], [], [], 0.2)[0]:
    try:
        chunk = os.read(master, 65536)
    except OSError:
        break
    if not chunk:
        break
    output += chunk

failures = []
if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
    failures.append("exit status %r, expected 0" % status)
if elapsed > BOUND_SECONDS:
    failures.append("took %.1f s, more than %d s" % (elapsed, BOUND_SECONDS))
if b"\x1b]4;0;?" not in output or b"\x1b[c" not in output:
    failures.append("the colour questions were not asked")
if b"0x00 0x00 0x2A" not in output:
    failures.append("not the emulated VGA's colour 1")
if termios.tcgetattr(slave) != settings_before:
    failures.append("the terminal's settings were not put back")
if failures:
    print("output:", output)
    sys.exit("; ".join(failures))
print("silent terminal: gave up after %.2f s and ran on the emulated VGA" % elapsed)
