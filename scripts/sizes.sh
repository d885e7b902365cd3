#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the DOS programs in build/ (TEXTPAL.COM, the same with the whole console library, and the
# console library's examples) and prints the table of their sizes, or with --write puts it into
# docs/development.md, where the test command checks it against the build.
#
#   scripts/sizes.sh [--write]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" \
  --target textpal_com textpal_whole_console_com hello_com keyview_com windemo_com phones_com >/dev/null
if [[ "${1:-}" == "--write" ]]; then
    exec /usr/bin/python3 "$root/tools/docs/size_table.py" "$root/build" --write "$root/docs/development.md"
fi
exec /usr/bin/python3 "$root/tools/docs/size_table.py" "$root/build"
