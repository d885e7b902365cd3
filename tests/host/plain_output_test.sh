#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Where textpal must write plain text, with no escape byte: to a pipe, to a file, on a terminal
# whose TERM is "dumb", vt100, xterm-mono or unset, with NO_COLOR set, and with --color=never;
# and where it must colour a pipe: with --color=always or CLICOLOR_FORCE. Runs each command line in its own
# tmux window on a private server and records the raw bytes the window's program wrote with
# pipe-pane. A control run with TERM=xterm-256color must show escape sequences, so a recording
# that lost them cannot pass. Exits 77 (skipped) when tmux is missing.
# Usage: plain_output_test.sh PATH-TO-textpal
set -euo pipefail

textpal=$(realpath "$1")
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }

work=$(mktemp -d)
socket="textpal-plain-$$"
tmux_() { tmux -L "$socket" -f /dev/null "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

tmux_ new-session -d -s plain -x 200 -y 60 "sleep 600"
failures=0

# Runs a shell command line in a new window once its output is being recorded, and waits (at most
# 20 seconds) until the marker printed after it shows in the recording. The recording ends up in
# $work/NAME.out.
run_in_window() {
  local name=$1 command=$2
  tmux_ new-window -d -t plain -n "$name" \
    "tmux -L $socket wait-for go-$name; cd $work; $command; echo end-of-$name; sleep 600"
  tmux_ pipe-pane -t "plain:$name" "cat > $work/$name.out"
  tmux_ wait-for -S "go-$name"
  for _ in $(seq 200); do
    grep -q "end-of-$name" "$work/$name.out" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "FAIL $name: did not finish within 20 seconds"
  failures=$((failures + 1))
  return 1
}

# Checks a recording (or file) for the 16 lines of the palette table and for escape bytes; with a
# fourth argument, for that text too.
check() {
  local name=$1 file=$2 want_escapes=$3 want_text=${4:-}
  local tables escapes
  tables=$(grep -c "Color: .*DEMO TEXT" "$file" || true)
  escapes=$(grep -c $'\x1b' "$file" || true)
  if [[ $tables -ne 16 ]]; then
    echo "FAIL $name: $tables table lines, not 16"
    failures=$((failures + 1))
  elif [[ -n $want_text ]] && ! grep -qF -- "$want_text" "$file"; then
    echo "FAIL $name: no '$want_text'"
    failures=$((failures + 1))
  elif [[ $want_escapes == no && $escapes -ne 0 ]]; then
    echo "FAIL $name: escape bytes on $escapes lines"
    failures=$((failures + 1))
  elif [[ $want_escapes == yes && $escapes -eq 0 ]]; then
    echo "FAIL $name: no escape byte, though colour was allowed"
    failures=$((failures + 1))
  else
    echo "ok   $name"
  fi
}

if run_in_window dumb "TERM=dumb $textpal /T"; then check dumb "$work/dumb.out" no; fi
if run_in_window nocolor "NO_COLOR=1 $textpal /T"; then check nocolor "$work/nocolor.out" no; fi
if run_in_window pipe "$textpal /T | cat"; then check pipe "$work/pipe.out" no; fi
if run_in_window file "$textpal /T > table.txt"; then check file "$work/table.txt" no; fi
if run_in_window colour "TERM=xterm-256color NO_COLOR= $textpal /T"; then
  check colour "$work/colour.out" yes
fi
# Terminal types without colour, as terminfo describes them, and no TERM at all.
if run_in_window vt100 "TERM=vt100 $textpal /T"; then check vt100 "$work/vt100.out" no; fi
if run_in_window mono "TERM=xterm-mono $textpal /T"; then check mono "$work/mono.out" no; fi
if run_in_window noterm "env -u TERM $textpal /T"; then check noterm "$work/noterm.out" no; fi
if run_in_window never "TERM=xterm-256color $textpal --color=never /T"; then
  check never "$work/never.out" no
fi
# Colour asked for into a pipe: the emulated screen drawn in the 256-colour palette (38;5),
# not the terminal's own colours of terminal mode, which would mean the terminal was asked.
if run_in_window always "NO_COLOR=1 $textpal --color=always /T | cat"; then
  check always "$work/always.out" yes "38;5;"
fi
if run_in_window force "TERM=xterm-256color CLICOLOR_FORCE=1 $textpal /T | cat"; then
  check force "$work/force.out" yes "38;5;"
fi

[[ $failures -eq 0 ]]
