#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds textpal, TEXTPAL.COM, the examples and the trivial program they are measured against in
# build/, then prints the tables of benchmarks/benchmark.py (start-up against the trivial program,
# the fades, what goes to a terminal), or with --write puts them into docs/development.md, and the
# table of benchmarks/idle_keys.py (the processor time the examples take while they wait for a key,
# in tmux). Run by hand, on a machine as quiet as can be; other arguments go to benchmark.py
# (--runs N). valgrind counts the instructions of the start-up.
#
#   scripts/benchmark.sh [--write] [--runs N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" python3 valgrind tmux perl-base >&2
cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target textpal textpal_com trivial_program keyview \
  windemo >/dev/null
write=()
if [[ "${1:-}" == "--write" ]]; then
    write=(--write "$root/docs/development.md")
    shift
fi
/usr/bin/python3 "$root/benchmarks/benchmark.py" "$root/build" "${write[@]}" "$@"
echo
exec /usr/bin/python3 "$root/benchmarks/idle_keys.py" "$root/build"
