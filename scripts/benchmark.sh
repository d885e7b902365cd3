#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds textpal and the trivial program it is measured against in build/, then prints the tables
# of benchmarks/benchmark.py (start-up against the trivial program, the fades, what goes to a
# terminal), or with --write puts them into docs/development.md. Run by hand, on a machine as
# quiet as can be; other arguments go to the script (--runs N). valgrind counts the instructions
# of the start-up.
#
#   scripts/benchmark.sh [--write] [--runs N]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" python3 valgrind >&2
cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target textpal textpal_com trivial_program >/dev/null
write=()
if [[ "${1:-}" == "--write" ]]; then
    write=(--write "$root/docs/development.md")
    shift
fi
exec /usr/bin/python3 "$root/benchmarks/benchmark.py" "$root/build" "${write[@]}" "$@"
