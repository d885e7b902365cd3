#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Remakes the README's pictures (docs/*.png): textpal draws the emulated VGA screen at the end of
# each run into a PNG (--png FILE), the colour table (/T) and the attribute grid (/D).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

"$root/scripts/install-deps.sh" >&2
cmake -S "$root" -B "$root/build" >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target textpal >/dev/null
"$root/build/textpal" --emulated --png "$root/docs/textpal-table.png" /T >/dev/null
"$root/build/textpal" --emulated --png "$root/docs/textpal-attribute-grid.png" /D >/dev/null
echo "made docs/textpal-table.png and docs/textpal-attribute-grid.png"
