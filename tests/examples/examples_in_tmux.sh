#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Linux examples live on a terminal: each runs in a tmux pane (on a socket of its own), is
# sent keys with send-keys and read back with capture-pane. The key viewer shows each key in
# its window and ends with Esc (exit 0) or Ctrl-C (Ctrl-Break, exit 255); the windows demo ends
# with a key; the phone book's screen at three points of its key script reads cell for cell as
# the emulated PC's after the same keys (which the DOSBox and QEMU tests compare with DOS's), and
# Ctrl-C in its edit dialog ends it with 255; after each the terminal is back in line mode with
# echo, and its cursor shown.
# Skips (77) without tmux.
# Usage: examples_in_tmux.sh KEYVIEW WINDEMO PHONES EMU_PHONE_BOOK
set -uo pipefail
keyview=$1
windemo=$2
phones=$3
emu_phone_book=$4
example_runs=$(dirname "$0")/example_runs.py
command -v tmux > /dev/null || exit 77
socket=
runs=0
work=$(mktemp -d)
trap '[[ -z "$socket" ]] || tmux -L "$socket" kill-server 2> /dev/null; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Runs a program in a fresh pane, on a tmux server of its own; when the program ends, the
# pane's shell writes its exit status and the terminal's line settings to files and signals
# "ended".
start() {
  [[ -z "$socket" ]] || tmux -L "$socket" kill-server 2> /dev/null
  runs=$((runs + 1))
  socket=textpal-examples-$$-$runs
  rm -f "$work/status" "$work/stty"
  TERM=xterm tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 30 \
    "$1; echo \$? > '$work/status'; stty -a > '$work/stty'; tmux wait-for -S ended; sleep 60"
}
screen() { tmux -L "$socket" capture-pane -p 2> /dev/null; }
# Waits (at most 30 seconds) until the screen shows the text.
wait_for() {
  for _ in $(seq 300); do
    screen | grep -qF -- "$1" && return 0
    tmux -L "$socket" has-session 2> /dev/null || break
    sleep 0.1
  done
  fail "the screen never showed '$1':"$'\n'"$(screen)"
  return 1
}
ended() {
  timeout 30 tmux -L "$socket" wait-for ended || { fail "$1 did not end"; return 1; }
  [[ "$(cat "$work/status")" == "$2" ]] || fail "$1 ended with $(cat "$work/status"), not $2"
  # stty -a writes a setting that is off with a "-" before it.
  grep -qE -- '(^| )-(icanon|echo)( |$)' "$work/stty" &&
    fail "$1 left the terminal without line mode or echo: $(grep -oE -- '-(icanon|echo)( |$)' "$work/stty" | tr -d '\n')"
  [[ "$(tmux -L "$socket" display -p '#{cursor_flag}')" == 1 ]] || fail "$1 left the cursor hidden"
}

# --- The key viewer: a letter, F1, an arrow, Delete, Enter, then Esc ----------------------
start "$keyview"
wait_for "Esc ends." &&
  tmux -L "$socket" send-keys a F1 Up DC Enter &&
  wait_for "character ♪  code 0Dh" && {
    shown=$(screen)
    for line in "║character a  code 61h" "║scan code 3Bh" "║scan code 48h" "║scan code 53h"; do
      grep -qF -- "$line" <<< "$shown" || fail "the key viewer shows no '$line':"$'\n'"$shown"
    done
    # Its cursor waits at the window's next line, under the last key's.
    [[ "$(tmux -L "$socket" display -p '#{cursor_x},#{cursor_y}')" == 20,8 ]] ||
      fail "the cursor waits at $(tmux -L "$socket" display -p '#{cursor_x},#{cursor_y}'), not 20,8"
    tmux -L "$socket" send-keys Escape
  }
ended "the key viewer after Esc" 0

# --- The key viewer broken off with Ctrl-C ---------------------------------------------------
start "$keyview"
wait_for "Esc ends." && tmux -L "$socket" send-keys C-c
ended "the key viewer after Ctrl-C" 255

# --- The windows demo, to its end --------------------------------------------------------
start "$windemo"
wait_for "Press a key to end." && tmux -L "$socket" send-keys Enter && wait_for "Done." && {
  shown=$(screen)
  for line in "inserted before line 3" "ABC*DEFGHIJ" "ABCEFGHIJ" "tab:   at column 8"; do
    grep -qF -- "$line" <<< "$shown" || fail "the windows demo shows no '$line':"$'\n'"$shown"
  done
}
ended "the windows demo" 0

# --- The phone book at three points of its key script -------------------------------------
# Each run types the script up to its point, then Alt-X, which ends the program leaving its
# screen as it is but for the status bar. The pane's top-left 80x25 cells, characters and the
# attributes their colours and blinking stand for, must be the emulated PC's after the same keys.
for point in 1 2 3; do
  start "$phones"
  if wait_for "Phone Book 1.0"; then
    # shellcheck disable=SC2046  # one word a key
    tmux -L "$socket" send-keys $(/usr/bin/python3 "$example_runs" tmux PHONES "$point")
  fi
  ended "the phone book at point $point" 0
  tmux -L "$socket" capture-pane -p -e -N > "$work/capture"
  differences=$(/usr/bin/python3 "$example_runs" compare "$emu_phone_book" PHONES "$point" \
                "$work/capture") ||
    fail "the phone book at point $point differs from the emulated PC's:"$'\n'"$differences"
done

# --- The phone book broken off with Ctrl-C in a dialog, as QEMU's test does with Ctrl-Break ---
start "$phones"
wait_for "Phone Book 1.0" && tmux -L "$socket" send-keys Enter &&
  wait_for " Edit entry " && tmux -L "$socket" send-keys C-c
ended "the phone book after Ctrl-C" 255

if ((failures == 0)); then echo "the examples run live in tmux"; fi
exit $((failures > 0))
