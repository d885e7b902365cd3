#!/usr/bin/env bash
# Runs textpal on the terminal this script runs in (a tmux pane, an xterm) and writes what the
# terminal answered at each point to $work/results, one "name value" line each, for the test
# that started the terminal to check. Usage: terminal_checks.sh TEXTPAL ASK_COLOUR WORK INTERRUPT
# INTERRUPT says how Ctrl-C comes during the fade: "tmux" (the test sends the key to the pane
# once this script signals the tmux channel textpal-dark) or "signal" (SIGINT from here).
set -uo pipefail
textpal=$1
ask_colour=$2
work=$3
interrupt=$4
results=$work/results
trap '' INT  # Ctrl-C is for textpal alone
unset NO_COLOR  # textpal is to use the terminal here

ask() { "$ask_colour" "$1"; }
note() { echo "$1 $2" >> "$results"; }
value() { sed -n "s/^$1 //p" "$results"; }

# Waits until textpal sleeps between timer ticks (the kernel's wait channel, or the system call
# nanosleep 35 / clock_nanosleep 230 on x86-64): its questions to the terminal are over, so a
# question from here cannot take its answers.
wait_until_fading() {
  local call
  for _ in $(seq 400); do
    grep -q nanosleep "/proc/$1/wchan" 2> /dev/null && return 0
    read -r call _ < "/proc/$1/syscall" 2> /dev/null
    [[ "${call:-}" == 35 || "${call:-}" == 230 ]] && return 0
    sleep 0.01
  done
  return 1
}

# Asks for slot 4 until its answer differs from $1 (textpal darkens it), at most 5 seconds.
wait_for_change() {
  local answer
  for _ in $(seq 100); do
    answer=$(ask 4)
    [[ "$answer" != "$1" ]] && { echo "$answer"; return 0; }
    sleep 0.05
  done
  echo unchanged
}

# Slot 4 and the default colours set to known values, then a fade started in the background
# and watched until it has darkened slot 4: "$1" names the run in the results.
fade_halfway() {
  printf '\033]4;4;rgb:80/40/c0\033\\\033]10;rgb:c0/c0/c0\033\\\033]11;rgb:20/20/20\033\\'
  note "$1-before-4" "$(ask 4)"
  note "$1-before-fg" "$(ask fg)"
  note "$1-before-bg" "$(ask bg)"
  "$textpal" /F 5 &
  fade=$!
  wait_until_fading "$fade" || note "$1-fading" no
  note "$1-halfway-4" "$(wait_for_change "$(value "$1-before-4")")"
  note "$1-halfway-fg" "$(ask fg)"
}

after_run() {
  note "$1-exit" "$2"
  note "$1-after-4" "$(ask 4)"
  note "$1-after-fg" "$(ask fg)"
  note "$1-after-bg" "$(ask bg)"
}

: > "$results"
"$textpal" --reset
note initial-4 "$(ask 4)"

"$textpal" /W 1 63 0 0
note write-exit $?
note write-4 "$(ask 4)"
# The program's screen on this terminal, through script so that it can be read back.
script -qfec "$textpal /R 1" "$work/read.log"
note read-exit $?
note read-line "$(grep -ao '0x[0-9A-F]* 0x[0-9A-F]* 0x[0-9A-F]*' "$work/read.log" | head -1)"
"$textpal" --reset
note reset-exit $?
note reset-4 "$(ask 4)"

fade_halfway fade
wait "$fade"
after_run fade $?

fade_halfway break
if [[ "$interrupt" == tmux ]]; then
  tmux wait-for -S textpal-dark
else
  kill -INT "$fade"
fi
wait "$fade"
after_run break $?
"$textpal" --reset
note done yes
