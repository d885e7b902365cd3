#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs textpal on every terminal of the matrix (tests/terminal/terminal_test.sh: xterm, a VTE
# terminal, rxvt-unicode, mlterm, st, tmux, GNU screen, and konsole, zutty, kitty and alacritty,
# which the test command leaves out as too large to install; the Linux console in QEMU,
# linux-console-vga, linux-console-fb and linux-console-drm) and prints the table's rows
# (tools/docs/terminal_matrix.py), or with --write puts them into docs/terminals.md; then why
# each failure failed. Installs the terminals that are missing (as root, or with sudo), builds
# textpal and the test's helper in build/, and runs two terminals at a time. Exits 1 when a
# row has a failure or its terminal could not be run.
#
#   scripts/terminal-matrix.sh [--write] [TERMINAL...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
write=()
if [[ "${1:-}" == "--write" ]]; then
  write=(--write "$root/docs/terminals.md")
  shift
fi
terminals=("$@")
[[ ${#terminals[@]} -gt 0 ]] ||
  terminals=(xterm vte urxvt mlterm st tmux screen konsole zutty kitty alacritty xtermjs
             linux-console-vga linux-console-fb linux-console-drm)

"$root/scripts/install-deps.sh" xvfb xdotool python3 python3-gi gir1.2-vte-2.91 \
  xterm rxvt-unicode mlterm stterm tmux screen konsole zutty kitty alacritty \
  qemu-system-x86 busybox-static >&2
# xterm.js in headless Chromium, with its npm packages (left out of the test command too).
[[ " ${terminals[*]} " != *" xtermjs "* ]] || "$root/tests/terminal/xtermjs/install.sh"
cmake -S "$root" -B "$root/build" -DBUILD_TESTING=ON > /dev/null
cmake --build "$root/build" -j"$(nproc)" --target textpal ask_colour > /dev/null
[[ " ${terminals[*]}" != *" linux-console-"* ]] ||
  "$root/scripts/fetch-test-kernel.sh" "$root/build/linux-kernel" >&2

verdicts=$(mktemp -d)
trap 'rm -rf "$verdicts"' EXIT
run_one() {
  case "$1" in
  linux-console-*)
    /usr/bin/python3 "$root/tests/terminal/console/linux_console_test.py" "${1#linux-console-}" \
      "$root/build/textpal" --kernel "$root/build/linux-kernel/vmlinuz" --verdicts-file "$verdicts/$1" ;;
  *)
    "$root/tests/terminal/terminal_test.sh" "$1" "$root/build/textpal" "$root/build/ask_colour" \
      "$verdicts/$1" ;;
  esac
}
running=0
for terminal in "${terminals[@]}"; do
  run_one "$terminal" > "$verdicts/$terminal.log" 2>&1 &
  running=$((running + 1))
  if [[ $running -ge 2 ]]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

/usr/bin/python3 "$root/tools/docs/terminal_matrix.py" "$verdicts" "${write[@]}"
status=0
for terminal in "${terminals[@]}"; do
  if [[ ! -f "$verdicts/$terminal" ]]; then
    status=1
    echo "$terminal: not run"
    sed 's/^/  /' "$verdicts/$terminal.log"
  elif grep -q 'FAIL' "$verdicts/$terminal"; then
    status=1
    echo "$terminal:"
    grep '^[^ ]* FAIL' "$verdicts/$terminal" | sed 's/^/  /'
  fi
done
exit $status
