#!/usr/bin/env bash
# textpal on a real terminal: "tmux" runs the checks of terminal_checks.sh in a tmux pane (on a
# socket of its own), "xterm" in an xterm on a virtual X server. Then checks what the terminal
# answered: /W sets the terminal's slot, /R reads it back, --reset puts the terminal's default
# back, a fade darkens slot 4 and the default foreground halfway and gives both back, and Ctrl-C
# halfway through a fade exits 255 with the colours as before. Skips (77) without the terminal.
# Usage: terminal_test.sh tmux|xterm TEXTPAL ASK_COLOUR
set -uo pipefail
kind=$1
textpal=$2
ask_colour=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v python3 > /dev/null || exit 77
work=$(mktemp -d)
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done; rm -rf "$work"' EXIT
checks="bash '$here/terminal_checks.sh' '$textpal' '$ask_colour' '$work'"

case "$kind" in
tmux)
  command -v tmux > /dev/null || exit 77
  socket=textpal-test-$$
  cleanup+=("tmux -L $socket kill-server 2> /dev/null")
  TERM=xterm tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "$checks tmux; tmux wait-for -S textpal-done"
  timeout 60 tmux -L "$socket" wait-for textpal-dark && tmux -L "$socket" send-keys C-c
  timeout 60 tmux -L "$socket" wait-for textpal-done
  ;;
xterm)
  command -v xterm > /dev/null && command -v Xvfb > /dev/null || exit 77
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
  cleanup+=("kill $! 2> /dev/null")
  for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
  [[ -s "$work/display" ]] || { echo "Xvfb did not start"; exit 1; }
  timeout 90 xterm -display ":$(cat "$work/display")" -geometry 100x30 -e "$checks signal"
  ;;
*) echo "usage: $0 tmux|xterm TEXTPAL ASK_COLOUR"; exit 2 ;;
esac

failures=0
value() { sed -n "s/^$1 //p" "$work/results" 2> /dev/null | head -1; }
expect() {
  if [[ "$(value "$1")" != "$2" ]]; then
    echo "FAIL: $1 is '$(value "$1")', expected '$2'"
    failures=$((failures + 1))
  fi
}
# $1 darker than $2: no channel brighter, some channel darker.
expect_darker() {
  if ! python3 - "$(value "$1")" "$(value "$2")" << 'PY'
import sys
def channels(text):
    return [int(part, 16) for part in text[len("rgb:"):].split("/")] if text.startswith("rgb:") else None
darker, lighter = channels(sys.argv[1]), channels(sys.argv[2])
sys.exit(0 if darker and lighter and all(d <= l for d, l in zip(darker, lighter)) and darker != lighter else 1)
PY
  then
    echo "FAIL: $1 '$(value "$1")' is not darker than $2 '$(value "$2")'"
    failures=$((failures + 1))
  fi
}

expect done yes
expect write-exit 0
expect write-4 rgb:ffff/0000/0000
expect read-exit 0
expect read-line "0x3F 0x00 0x00"
expect reset-exit 0
expect reset-4 "$(value initial-4)"
[[ "$kind" == tmux ]] && expect reset-4 none
for run in fade break; do
  expect "$run-before-4" rgb:8080/4040/c0c0
  expect "$run-before-fg" rgb:c0c0/c0c0/c0c0
  expect "$run-before-bg" rgb:2020/2020/2020
  expect_darker "$run-halfway-4" "$run-before-4"
  expect_darker "$run-halfway-fg" "$run-before-fg"
  for what in 4 fg bg; do expect "$run-after-$what" "$(value "$run-before-$what")"; done
done
expect fade-exit 0
expect break-exit 255
[[ $failures -eq 0 ]] || { echo "--- answers:"; cat "$work/results"; exit 1; }
echo "all terminal checks passed ($kind)"
