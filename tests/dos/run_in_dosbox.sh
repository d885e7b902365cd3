#!/bin/sh
# Runs TEXTPAL.COM with the given switches in a DOSBox window, then leaves the DOS prompt open
# so that the screen can be looked at and more commands typed; EXIT closes the window.
#
#   tests/dos/run_in_dosbox.sh [switches]
#
# TEXTPAL.COM is taken from $TEXTPAL_COM if set, else from build-dos/ or build/ of this tree.
set -eu

repo=$(cd "$(dirname "$0")/../.." && pwd)
program=${TEXTPAL_COM:-}
if [ -z "$program" ]; then
    for candidate in "$repo/build-dos/TEXTPAL.COM" "$repo/build/TEXTPAL.COM"; do
        if [ -f "$candidate" ]; then program=$candidate; break; fi
    done
fi
if [ -z "$program" ] || [ ! -f "$program" ]; then
    echo "TEXTPAL.COM not found: build it (cmake --build <dir>) or set TEXTPAL_COM" >&2
    exit 1
fi
command -v dosbox >/dev/null || { echo "dosbox is not installed" >&2; exit 1; }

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
