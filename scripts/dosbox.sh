#!/bin/sh
# SPDX-License-Identifier: MIT
# Runs TEXTPAL.COM with the given switches in a DOSBox window, then leaves the DOS prompt open
# so that the screen can be looked at and more commands typed; EXIT closes the window.
#
#   scripts/dosbox.sh [switches]
#
# Builds TEXTPAL.COM in build/ first (installing what is missing, dosbox included), unless
# $TEXTPAL_COM names one to run.
set -eu

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "dosbox.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): DOSBox needs a window" >&2
    exit 1
fi

repo=$(cd "$(dirname "$0")/.." && pwd)
program=${TEXTPAL_COM:-}
if [ -z "$program" ]; then
    "$repo/scripts/install-deps.sh" dosbox >&2
    cmake -S "$repo" -B "$repo/build" -DTEXTPAL_DOS=ON >/dev/null
    cmake --build "$repo/build" --target textpal_com >/dev/null
    program="$repo/build/TEXTPAL.COM"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM
mkdir "$work/c"
cp "$program" "$work/c/TEXTPAL.COM"
printf '@echo off\r\ncls\r\nTEXTPAL %s\r\n' "$*" > "$work/c/RUN.BAT"
cat > "$work/dosbox.conf" <<CONF
[cpu]
cycles=max
[dos]
keyboardlayout=none
[autoexec]
mount c "$work/c"
c:
call RUN.BAT
CONF
dosbox -conf "$work/dosbox.conf"
