#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs textpal on every terminal of the matrix (tests/terminal/terminal_test.sh: xterm, a VTE
# terminal, rxvt-unicode, mlterm, st, tmux, GNU screen, and konsole, zutty, kitty and alacritty,
# which the test command leaves out as too large to install) and prints the table the README
# shows, with the date it was measured, then why each failure failed. Installs the terminals that
# are missing (as root, or with sudo), builds textpal and the test's helper in build/, and runs
# two terminals at a time. Usage: scripts/terminal-matrix.sh [TERMINAL...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
terminals=("$@")
[[ ${#terminals[@]} -gt 0 ]] ||
  terminals=(xterm vte urxvt mlterm st tmux screen konsole zutty kitty alacritty xtermjs)

"$root/scripts/install-deps.sh" xvfb x11-apps xdotool python3 python3-gi gir1.2-vte-2.91 \
  xterm rxvt-unicode mlterm stterm tmux screen konsole zutty kitty alacritty >&2
# xtermjs: xterm.js in headless Chromium, with its npm packages (left out of the test command too)
[[ " ${terminals[*]} " == *" xtermjs "* ]] && "$root/tests/terminal/xtermjs/install.sh"
cmake -S "$root" -B "$root/build" -DBUILD_TESTING=ON > /dev/null
cmake --build "$root/build" -j"$(nproc)" --target textpal ask_colour > /dev/null

verdicts=$(mktemp -d)
trap 'rm -rf "$verdicts"' EXIT
running=0
for terminal in "${terminals[@]}"; do
  "$root/tests/terminal/terminal_test.sh" "$terminal" "$root/build/textpal" \
    "$root/build/ask_colour" > "$verdicts/$terminal" 2>&1 &
  running=$((running + 1))
  if [[ $running -ge 2 ]]; then wait -n || true; running=$((running - 1)); fi
done
wait || true

columns=("/W" "/R" "/T" "/F" "Ctrl-C" "--reset" "input")
echo "Measured $(date -u +%Y-%m-%d) (\"missing\": the terminal could not be run):"
echo
header="| terminal | mode |"
rule="|---|---|"
for column in "${columns[@]}"; do header+=" \`$column\` |"; rule+="---|"; done
echo "$header"
echo "$rule"
for terminal in "${terminals[@]}"; do
  verdict() { sed -n "s|^$1 ||p" "$verdicts/$terminal" | head -1; }
  mode=$(verdict mode)
  row="| $terminal | ${mode:-missing} |"
  for column in "${columns[@]}"; do
    cell=$(verdict "$column")
    row+=" ${cell:+${cell%%:*}} |"
  done
  echo "$row"
done
echo
for terminal in "${terminals[@]}"; do
  grep -q 'FAIL' "$verdicts/$terminal" || continue
  echo "$terminal:"
  grep '^[^ ]* FAIL' "$verdicts/$terminal" | sed 's/^/  /'
done
