#!/usr/bin/env bash
# Builds textpal if needed and runs it with the given switches against the emulated PC.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" >&2
cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" >/dev/null
exec "$root/build/textpal" "$@"
