#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""How long TEXTPAL.COM's scenarios take in QEMU: boots the test floppy with no jobs, with one
scenario and with all of them (each TEXTPAL run followed by DUMP.COM, as the agreement check
runs them), a few times each, and prints a table of the median wall-clock times.

  qemu_timing.py --loader LOADER.BIN --textpal TEXTPAL.COM --dump DUMP.COM [--runs N]
"""

import argparse
import contextlib
import io
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from qemu_check import (OUTPUT_CONSOLE, OUTPUT_SERIAL, QEMU, SCENARIOS, build_image,  # noqa: E402
                        parts_of, run_qemu, tail_of)


def seconds_for(args, programs, scenarios, work):
    jobs = []
    for line in scenarios:
        jobs += [(0, OUTPUT_CONSOLE, tail_of(line)), (1, OUTPUT_SERIAL, "")]
    image = build_image(args.loader, programs, jobs)
    times = []
    for _ in range(args.runs):
        start = time.monotonic()
        with contextlib.redirect_stdout(io.StringIO()):
            runs = run_qemu(work, image, "seabios")
        times.append(time.monotonic() - start)
        if isinstance(runs, str) or len(runs) != len(jobs):
            sys.exit(f"the QEMU run failed: {runs if isinstance(runs, str) else 'jobs missing'}")
    return statistics.median(times)


def main():
    parser = argparse.ArgumentParser(description=__doc__,
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--loader", required=True)
    parser.add_argument("--textpal", required=True)
    parser.add_argument("--dump", required=True)
    parser.add_argument("--runs", type=int, default=3)
    args = parser.parse_args()
    if shutil.which(QEMU) is None:
        sys.exit(f"{QEMU} is not installed")
    programs = [("C:\\TEXTPAL.COM", open(args.textpal, "rb").read()),
                ("C:\\DUMP.COM", open(args.dump, "rb").read())]
    accel = "KVM (or TCG)" if os.access("/dev/kvm", os.R_OK | os.W_OK) else "TCG"
    work = tempfile.mkdtemp(prefix="textpal-qemu-timing-")
    try:
        boot = seconds_for(args, programs, [], work)
        print(f"QEMU with {accel}, median of {args.runs} runs")
        print(f"{'scenarios in the boot':>22} {'seconds':>8} {'per scenario':>13} "
              f"{'per scenario after boot':>24}")
        print(f"{0:>22} {boot:>8.2f} {'':>13} {'':>24}")
        # The command lines of the scenarios, without the start states some have.
        lines = [parts_of(scenario)[1] for scenario in SCENARIOS]
        for scenarios in (lines[:1], lines):
            total = seconds_for(args, programs, scenarios, work)
            count = len(scenarios)
            print(f"{count:>22} {total:>8.2f} {total / count:>13.2f} "
                  f"{(total - boot) / count:>24.2f}")
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
