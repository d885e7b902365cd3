#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds textpal, TEXTPAL.COM and the trivial program they are measured against in build/, then
# prints the table of benchmarks/benchmark.py (start-up against the trivial program, the fades,
# the size of TEXTPAL.COM). Run by hand, on a machine as quiet as can be; extra arguments go to
# the script (--runs N). valgrind counts the instructions of the start-up.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" python3 valgrind >&2
cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target textpal textpal_com trivial_program >/dev/null
exec /usr/bin/python3 "$root/benchmarks/benchmark.py" "$root/build" "$@"
