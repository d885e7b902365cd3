#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds textpal, TEXTPAL.COM and the trivial program they are measured against in build/, then
# prints the table of benchmarks/benchmark.py (start-up against the trivial program, the fades,
# the size of TEXTPAL.COM), and the table of benchmarks/idle_keys.py (the processor time the
# examples take while they wait for a key, in tmux). Run by hand, on a machine as quiet as can
# be; extra arguments go to the first script (--runs N). valgrind counts the instructions of the
# start-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" python3 valgrind tmux perl-base >&2
cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target textpal textpal_com trivial_program keyview \
  windemo >/dev/null
python3 "$root/benchmarks/benchmark.py" "$root/build" "$@"
echo
exec /usr/bin/python3 "$root/benchmarks/idle_keys.py" "$root/build"
