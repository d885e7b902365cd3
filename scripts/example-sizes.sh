#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the example programs on the console library for DOS in build/ and prints a table of
# their sizes, for the README: each example's .COM; HELLO.COM is the smallest program that opens
# a window and writes a line. Only what a program uses of the library is linked in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

cmake -S "$root" -B "$root/build" -DTEXTPAL_DOS=ON -DBUILD_TESTING=ON >/dev/null
cmake --build "$root/build" -j"$(nproc)" --target hello_com keyview_com windemo_com phones_com >/dev/null

echo "| Program | What it uses of the library | Size |"
echo "| --- | --- | --- |"
row() {
    local size
    size=$(stat -c %s "$root/build/$1")
    # Thousands with a comma, as the README writes sizes.
    printf '| `%s` | %s | %s bytes |\n' "$1" "$2" "$(sed ':a;s/\B[0-9]\{3\}\>/,&/;ta' <<<"$size")"
}
row HELLO.COM "a window, colours, one line"
row KEYVIEW.COM "windows, a frame, keys, lines that scroll"
row WINDEMO.COM "two windows, line and character insertion and deletion, tab, cursor shapes, a tone, a timed wait, a key"
row PHONES.COM "a menu bar, pull-down menus, a scrolling list, dialogs with a field editor, key names, cursor shapes, tones, bright backgrounds, an exit step"
