#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs textpal on the terminal this script runs in and writes what the terminal showed at each
# point to $work/results, one "name value" line each, for judge_terminal.py to check.
# Usage: terminal_checks.sh TEXTPAL ASK_COLOUR WORK INTERRUPT [ASKING]
# INTERRUPT says how Ctrl-C comes during the fade: "tmux" (the test sends the key to the pane
# once this script signals the tmux channel textpal-dark), "keys" (typed on the X display with
# xdotool, into this terminal's window under the pointer) or "page" (typed into the browser page
# the terminal runs in by the page's driver, xtermjs/terminal.js, which takes its pixels too).
# Colours are read by asking the terminal (ask_colour) and, on an X display or a browser page, by
# the pixels it draws for a part of the screen painted in colour slot 4 (screen_pixel.py, or the
# page's driver), which tells what the terminal shows where asking cannot (a terminal that
# answers what it does not draw).
set -uo pipefail
textpal=$1
ask_colour=$2
work=$3
interrupt=$4
asking=${5:-yes}
here=$(cd "$(dirname "$0")" && pwd)
results=$work/results
trap '' INT  # Ctrl-C is for textpal alone
unset NO_COLOR COLORTERM  # textpal is to use the terminal here

pixels=no
[[ -n "${DISPLAY:-}" ]] && command -v xwd > /dev/null && pixels=yes
[[ $interrupt == page ]] && pixels=yes

ask() { if [[ $asking == yes ]]; then "$ask_colour" "$1"; else echo unasked; fi; }
note() { echo "$1 $2" >> "$results"; }
value() { sed -n "s/^$1 //p" "$results"; }
# What textpal left in the terminal's input for the shell, under the name of the run.
left() { note "left-$1" "$("$ask_colour" left)"; }
pixel() {
  if [[ $pixels == no ]]; then echo none
  elif [[ $interrupt == page ]]; then "$here/xtermjs/ask_page.sh" pixel
  else python3 "$here/screen_pixel.py"; fi
}
# The pixels once the terminal has drawn what it was sent (it draws in its own time): two samples
# alike, at most 5 seconds.
settled_pixel() {
  local sample last
  last=$(pixel)
  for _ in $(seq 25); do
    sleep 0.2
    sample=$(pixel)
    [[ "$sample" == "$last" ]] && break
    last=$sample
  done
  echo "$last"
}
# The pixels once they show $1, or as they are after 5 seconds: for what is to show at once,
# without anything more drawn.
pixel_showing() {
  local sample
  for _ in $(seq 50); do
    sample=$(pixel)
    [[ "$sample" == "$1" ]] && break
    sleep 0.1
  done
  echo "$sample"
}

# Fills the screen but for its last four lines with blanks on colour slot 4's background and
# leaves the cursor below, so that the middle of the window shows slot 4 until something scrolls.
paint() {
  local rows cols line
  read -r rows cols < <(stty size < /dev/tty)
  printf -v line '%*s' "$cols" ''
  printf '\033[0m\033[H\033[2J\033[44m'
  for ((row = 1; row <= rows - 4; row++)); do printf '\033[%d;1H%s' "$row" "$line"; done
  printf '\033[0m\033[%d;1H' $((rows - 3))
}

# Samples the pixels until they differ from $1, at most 5 seconds; "unchanged" when they do not.
wait_for_pixel_change() {
  local sample
  for _ in $(seq 50); do
    sample=$(pixel)
    [[ "$sample" != "$1" ]] && { echo "$sample"; return 0; }
    sleep 0.1
  done
  echo unchanged
}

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

# Slot 4 and the default colours set to known values, the screen painted in slot 4, then a fade
# started in the background and watched until it has darkened slot 4, on the screen first (before
# a question from here makes the terminal draw again) and then by asking: "$1" names the run.
fade_halfway() {
  printf '\033]4;4;rgb:80/40/c0\033\\\033]10;rgb:c0/c0/c0\033\\\033]11;rgb:20/20/20\033\\'
  note "$1-before-4" "$(ask 4)"
  note "$1-before-fg" "$(ask fg)"
  note "$1-before-bg" "$(ask bg)"
  paint
  note "$1-before-pixel" "$(settled_pixel)"
  "$textpal" /F 5 &
  fade=$!
  wait_until_fading "$fade" || note "$1-fading" no
  [[ $mode == live ]] || return 0  # the terminal shows no fade to wait for
  if [[ $pixels == yes ]]; then
    note "$1-halfway-pixel" "$(wait_for_pixel_change "$(value "$1-before-pixel")")"
  fi
  note "$1-halfway-4" "$(wait_for_change "$(value "$1-before-4")")"
  note "$1-halfway-fg" "$(ask fg)"
}

after_run() {
  note "$1-exit" "$2"
  left "$1"
  # The screen as the run left it, not drawn again.
  note "$1-after-pixel" "$(pixel_showing "$(value "$1-before-pixel")")"
  note "$1-after-4" "$(ask 4)"
  note "$1-after-fg" "$(ask fg)"
  note "$1-after-bg" "$(ask bg)"
}

# The program's screen on this terminal, through script so that it can be read back: "$1" names
# the run, the rest are textpal's arguments.
record() {
  local name=$1
  shift
  script -qfec "$textpal $*" "$work/$name.log"
  note "$name-exit" $?
  left "$name"
  # Whether the run drew its screen afterwards in 24-bit or 256 colours, as in emulated mode (a
  # run that shows anything but light grey on black: the table, say).
  if grep -aqE $'\033\\[([0-9;]*;)?38;[25];' "$work/$name.log"; then note "$name-emulated" yes
  else note "$name-emulated" no; fi
}

# The red, green and blue that the table of run "$1" shows for colour 1.
table_line() {
  grep -ao 'Color: 1 .*RGB Value: [0-9A-F,]*' "$work/$1.log" | head -1 | sed 's/.*RGB Value: //'
}

# The rendition (SGR parameters) that the table of run "$1" draws colour 1's DEMO TEXT in.
demo_rendition() {
  grep -a 'Color: 1 ' "$work/$1.log" | head -1 | grep -ao $'\033\\[[0-9;]*m *DEMO' |
    sed $'s/^\033\\[//; s/m *DEMO$//'
}

: > "$results"
# xdotool's keys go to the window under the pointer.
[[ $interrupt == keys && $pixels == yes ]] && xdotool mousemove 320 240 2> /dev/null
"$textpal" --reset
note initial-4 "$(ask 4)"
note initial-fg "$(ask fg)"
note initial-bg "$(ask bg)"
paint
note initial-pixel "$(settled_pixel)"

# Whether the terminal shows a colour set by OSC 4 (it answers what it was told, or what it draws).
printf '\033]4;4;rgb:80/40/c0\033\\'
note probe-4 "$(ask 4)"
paint
note probe-pixel "$(settled_pixel)"
# Live: textpal is to work on the terminal's colours; emulated: to show its screen afterwards.
mode=emulated
[[ "$(value probe-$([[ $pixels == yes ]] && echo pixel || echo 4))" == rgb:80/40/c0 ]] && mode=live
note mode $mode

paint
"$textpal" /W 1 63 0 0
note write-exit $?
# Before anything else is drawn; where the terminal does not show colours set, as it stays.
if [[ $mode == live ]]; then note write-pixel "$(pixel_showing rgb:ff/00/00)"
else note write-pixel "$(settled_pixel)"; fi
left write
note write-4 "$(ask 4)"

record read /R 1
note read-line "$(grep -ao '0x[0-9A-F]* 0x[0-9A-F]* 0x[0-9A-F]*' "$work/read.log" | head -1)"
record write-table /W 1 63 0 0 /T
note write-table-line "$(table_line write-table)"
note write-table-demo "$(demo_rendition write-table)"

# Whether the terminal puts a slot back to its own colour itself (OSC 104;4), with slot 4 set again
# afterwards for --reset to put back.
printf '\033]104;4\033\\'
note resets-4 "$(ask 4)"
printf '\033]4;4;rgb:ff/00/00\033\\'
# The default colours changed, and whether the terminal puts them back itself (OSC 110, 111).
printf '\033]10;rgb:c0/c0/c0\033\\\033]11;rgb:20/20/20\033\\\033]110\033\\\033]111\033\\'
note defaults-fg "$(ask fg)"
note defaults-bg "$(ask bg)"
printf '\033]10;rgb:c0/c0/c0\033\\\033]11;rgb:20/20/20\033\\'
"$textpal" --reset
note reset-exit $?
left reset
note reset-4 "$(ask 4)"
note reset-fg "$(ask fg)"
note reset-bg "$(ask bg)"
paint
note reset-pixel "$(settled_pixel)"

record table /T
note table-line "$(table_line table)"

fade_halfway fade
wait "$fade"
fade_exit=$?
paint
after_run fade $fade_exit

fade_halfway break
case $interrupt in
tmux) tmux wait-for -S textpal-dark ;;
page) "$here/xtermjs/ask_page.sh" key Control+c > /dev/null ;;
*) xdotool key ctrl+c ;;
esac
wait "$fade"
after_run break $?
"$textpal" --reset
left last
note done yes
