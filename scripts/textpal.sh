#!/usr/bin/env bash
# Builds the Linux program if needed (only it, not the tests) and runs it with the given
# arguments against the emulated PC. Each step says what it does on standard error.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

echo "textpal.sh: checking the packages the build needs" >&2
"$root/scripts/install-deps.sh" >&2
echo "textpal.sh: configuring build/" >&2
cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON >/dev/null
echo "textpal.sh: building textpal" >&2
cmake --build "$root/build" -j"$(nproc)" --target textpal >/dev/null
exec "$root/build/textpal" "$@"
