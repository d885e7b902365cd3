#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Times the textpal programs and prints a table (Markdown), or writes it into a document.

    benchmarks/benchmark.py BUILD_DIR [--runs N] [--write DOCUMENT]

Start-to-exit time of `textpal /T` with its output to /dev/null, against a trivial C++ program
built the same way, and the instructions each runs (callgrind, when valgrind is installed: a
count that does not depend on how busy the machine is); wall and CPU time of the fades `/F 0`
and `/F 5`. Each time is the median of the runs. The machine may be
shared: run it on a quiet machine.
Then, in a second table, what `textpal /T`, `/D` and `/F 0` write on a terminal (the tests' fake
terminal, answering as xterm does): bytes and write calls, the same on every run.
"""
import argparse
import datetime
import os
import re
import shutil
import statistics
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no caches in the source tree
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests",
                                "terminal"))
import fake_terminal  # noqa: E402  (the tests' fake terminal)
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tools", "docs"))
import doc_block  # noqa: E402  (the documents' blocks of figures)


def run_once(command):
    """Runs command with its output to /dev/null; returns wall and CPU (user + system) seconds."""
    with open(os.devnull, "wb") as devnull:
        start = time.perf_counter()
        process = subprocess.Popen(command, stdout=devnull, stderr=subprocess.DEVNULL)
        _, status, usage = os.wait4(process.pid, 0)
        wall = time.perf_counter() - start
    if os.waitstatus_to_exitcode(status) != 0:
        sys.exit(f"benchmark: {' '.join(command)} failed with status {status}")
    return wall, usage.ru_utime + usage.ru_stime


def medians(command, runs):
    for _ in range(2):  # warm the page cache and the dynamic loader's caches
        run_once(command)
    samples = [run_once(command) for _ in range(runs)]
    return (statistics.median(wall for wall, _ in samples),
            statistics.median(cpu for _, cpu in samples))


def terminal_output(textpal, arguments):
    """Bytes and write calls of one run on a fake terminal that answers as xterm does."""
    run = fake_terminal.Terminal(textpal, fake_terminal.XTERM).run(arguments)
    if run.status != ("exit", 0):
        sys.exit(f"benchmark: textpal {' '.join(arguments)} on a terminal ended {run.status}")
    return run.bytes_written, run.writes


def instructions(command):
    """The instructions command runs from start to exit, as callgrind counts them, or None
    without valgrind."""
    if shutil.which("valgrind") is None:
        return None
    result = subprocess.run(["valgrind", "--tool=callgrind", "--callgrind-out-file=/dev/null"]
                            + command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            text=True, check=True)
    found = re.search(r"Collected : (\d+)", result.stderr)
    if found is None:
        sys.exit(f"benchmark: callgrind gave no count for {' '.join(command)}")
    return int(found.group(1))


def count(value):
    return "valgrind not installed" if value is None else f"{value:,}"


def milliseconds(seconds):
    return f"{seconds * 1000:.2f} ms"


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", help="the build directory")
    parser.add_argument("--runs", type=int, default=31, help="runs of each start-up measure")
    parser.add_argument("--write", metavar="DOCUMENT",
                        help="write the tables into DOCUMENT's block 'benchmark' instead")
    arguments = parser.parse_args()
    build = arguments.build
    textpal = os.path.join(build, "textpal")
    trivial = os.path.join(build, "trivial_program")

    start_wall, start_cpu = medians([textpal, "/T"], arguments.runs)
    trivial_wall, trivial_cpu = medians([trivial], arguments.runs)
    fade_runs = max(3, arguments.runs // 10)
    fade0_wall, fade0_cpu = medians([textpal, "/F", "0"], fade_runs)
    fade5_wall, fade5_cpu = medians([textpal, "/F", "5"], fade_runs)
    start_instructions = instructions([textpal, "/T"])
    trivial_instructions = instructions([trivial])

    lines = [f"Measured {datetime.date.today():%Y-%m-%d} on a machine of {os.cpu_count()} cores.",
             "",
             f"| Measure (median of {arguments.runs} runs; fades {fade_runs}) | Wall | CPU "
             "| Instructions |",
             "| --- | --- | --- | --- |",
             f"| `textpal /T > /dev/null`, start to exit | {milliseconds(start_wall)} | "
             f"{milliseconds(start_cpu)} | {count(start_instructions)} |",
             f"| trivial C++ program, built the same way | {milliseconds(trivial_wall)} | "
             f"{milliseconds(trivial_cpu)} | {count(trivial_instructions)} |"]
    ratio = ("" if start_instructions is None
             else f"{start_instructions / trivial_instructions:.2f}")
    lines += [f"| ratio `textpal /T` / trivial program | {start_wall / trivial_wall:.2f} | "
              f"{start_cpu / trivial_cpu:.2f} | {ratio} |",
              f"| `textpal /F 0` | {milliseconds(fade0_wall)} | {milliseconds(fade0_cpu)} | |",
              f"| `textpal /F 5` | {milliseconds(fade5_wall)} | {milliseconds(fade5_cpu)} | |",
              "",
              "| On a terminal (answering as xterm) | Bytes written | Writes |",
              "| --- | --- | --- |"]
    for command in (["/T"], ["/D"], ["/F", "0"]):
        written, writes = terminal_output(textpal, command)
        lines.append(f"| `textpal {' '.join(command)}` | {written:,} | {writes} |")
    text = "\n".join(lines) + "\n"
    if arguments.write:
        doc_block.write(arguments.write, "benchmark", text)
    else:
        sys.stdout.write(text)


if __name__ == "__main__":
    main()
