#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/dosbox.sh on a machine without a display says so on standard error and exits
# non-zero at once, rather than open DOSBox where nobody can see it.
#
#   tests/scripts/check_dosbox_without_display.sh
set -uo pipefail
repo=$(cd "$(dirname "$0")/../.." && pwd)

# TEXTPAL_COM names a program that is not there, so that nothing is built and a script that
# went on would fail on other grounds, saying more than the note.
errors=$(env -u DISPLAY -u WAYLAND_DISPLAY TEXTPAL_COM=/nonexistent/TEXTPAL.COM \
         timeout 10 "$repo/scripts/dosbox.sh" /T 2>&1 >/dev/null)
status=$?
if [[ $status -eq 0 || $status -eq 124 ]]; then
    echo "FAIL: dosbox.sh without a display exited with $status" >&2
    exit 1
fi
if [[ "$errors" != "dosbox.sh: no display (neither DISPLAY nor WAYLAND_DISPLAY is set): DOSBox needs a window" ]]; then
    echo "FAIL: dosbox.sh without a display said: $errors" >&2
    exit 1
fi
echo "dosbox.sh without a display: exit status $status, with the note"
