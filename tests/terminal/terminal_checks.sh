#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs textpal on the terminal this script runs in and writes what the terminal showed at each
# point to $work/results, one "name value" line each, for judge_terminal.py to check.
# Usage: terminal_checks.sh TEXTPAL ASK_COLOUR WORK INTERRUPT [ASKING]
# INTERRUPT says how Ctrl-C comes during the fade: "tmux" (the test sends the key to the pane
# once this script signals the tmux channel textpal-dark), "keys" (typed on the X display with
# xdotool, into this terminal's window under the pointer) or "page" (typed into the browser page
# the terminal runs in by the page's driver, xtermjs/terminal.js, on TERMINAL_PAGE_PORT).
# Colours are read by asking the terminal (ask_colour) and by the pixels it draws for a part of
# the screen painted in colour slot 4 (screen_pixel.py), which tell what the terminal shows where
# asking cannot (a terminal that answers what it does not draw): on the virtual X server, from the
# screen terminal_test.sh keeps in WORK/Xvfb_screen0; on a browser page, from the screenshots its
# driver takes. Every wait is for something the terminal answers or shows; the limits on them
# only bound a failure.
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
limit=60  # seconds: the bound of each wait here, reached only when something fails

mkfifo "$work/idle"
exec {idle}<> "$work/idle"

# One pixel sampler for the whole run, spoken to through two pipes.
pixels=no
pixel_source=()
if [[ -f $work/Xvfb_screen0 ]]; then pixel_source=("$work/Xvfb_screen0")
elif [[ $interrupt == page ]]; then pixel_source=(--page "$TERMINAL_PAGE_PORT"); fi
if [[ ${#pixel_source[@]} -gt 0 ]]; then
  mkfifo "$work/pixel-requests" "$work/pixel-answers"
  /usr/bin/python3 "$here/screen_pixel.py" "${pixel_source[@]}" \
    < "$work/pixel-requests" > "$work/pixel-answers" &
  exec {to_sampler}> "$work/pixel-requests" {from_sampler}< "$work/pixel-answers"
  pixels=yes
fi
sample() {
  local answer=none
  if [[ $pixels == yes ]]; then
    echo "$*" >&"$to_sampler"
    read -r answer <&"$from_sampler"
  fi
  echo "$answer"
}

# The terminal's answers for the colours named, one line each ("unasked" where it is not asked).
ask() {
  if [[ $asking == yes ]]; then "$ask_colour" "$@"; else printf 'unasked\n%.0s' "$@"; fi
}
note() { echo "$1 $2" >> "$results"; }
value() { sed -n "s/^$1 //p" "$results"; }
# The terminal's answers for the colours named after $1, asked together, noted as "$1-<colour>".
note_colours() {
  local name=$1 which answers i=0
  shift
  mapfile -t answers < <(ask "$@")
  for which in "$@"; do note "$name-$which" "${answers[i++]:-(no answer)}"; done
}
# What textpal left in the terminal's input for the shell, under the name of the run.
left() { note "left-$1" "$("$ask_colour" left)"; }
# The pixels once the terminal has drawn what it was sent: once they show $1, the colour the
# terminal said it has there. Where that tells nothing (the terminal was not asked, or it does not
# show colours set, so that nothing is judged on its pixels), once they have stopped changing.
pixel_showing() {
  if [[ $1 == rgb:* && ${mode:-} != emulated ]]; then sample showing "$1"; else sample settled; fi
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

# Waits until textpal sleeps between timer ticks (the kernel's wait channel, or the system call
# nanosleep 35 / clock_nanosleep 230 on x86-64): its questions to the terminal are over, so a
# question from here cannot take its answers. The loop starts no process, so as not to hold up
# the terminal's answers to textpal: the interval between looks is a read from a pipe that nobody
# writes.
wait_until_fading() {
  local channel call deadline=$((SECONDS + limit))
  while [[ -d /proc/$1 ]] && ((SECONDS < deadline)); do
    read -r channel 2> /dev/null < "/proc/$1/wchan"
    [[ "${channel:-}" == *nanosleep* ]] && return 0
    read -r call _ 2> /dev/null < "/proc/$1/syscall"
    [[ "${call:-}" == 35 || "${call:-}" == 230 ]] && return 0
    read -r -t 0.01 -u "$idle"
  done
  return 1
}

# Asks for slot 4 and the default foreground, together, until slot 4 differs from $1: textpal
# has darkened it. Prints both answers.
wait_for_darker() {
  local answers deadline=$((SECONDS + limit))
  while answers=$(ask 4 fg) && [[ "${answers%%$'\n'*}" == "$1" ]] && ((SECONDS < deadline)); do
    :
  done
  echo "$answers"
}

# The default background $1 (rgb:rr/gg/bb, as the terminal told it) and its darkenings by the
# fade but black, on one line: what a terminal that draws its window again for a colour change
# (xterm) shows there for a moment, having cleared the window before it draws the cells.
background_steps() {
  local shift colour steps=()
  [[ $1 =~ ^rgb:([0-9a-f]{2})/([0-9a-f]{2})/([0-9a-f]{2})$ ]] || return 0
  for ((shift = 0; shift < 8; shift++)); do
    printf -v colour 'rgb:%02x/%02x/%02x' $((0x${BASH_REMATCH[1]} >> shift)) \
      $((0x${BASH_REMATCH[2]} >> shift)) $((0x${BASH_REMATCH[3]} >> shift))
    [[ $colour == rgb:00/00/00 ]] || steps+=("$colour")
  done
  echo "${steps[*]}"
}

press_ctrl_c() {
  case $interrupt in
  tmux) tmux wait-for -S textpal-dark ;;
  page) "$here/xtermjs/ask_page.sh" key Control+c > /dev/null ;;
  *) xdotool key ctrl+c ;;
  esac
}

# Slot 4 and the default colours set to known values, the screen painted in slot 4, then a fade
# started in the background and watched until it has darkened slot 4, both in the terminal's
# answers and on the screen (watched from before the first question, which may make the terminal
# draw again): "$1" names the run. With "$2" "interrupt", Ctrl-C follows at once, at the first
# darkened step seen, so that it comes long before the fade's end.
fade_halfway() {
  printf '\033]4;4;rgb:80/40/c0\033\\\033]10;rgb:c0/c0/c0\033\\\033]11;rgb:20/20/20\033\\'
  note_colours "$1-before" 4 fg bg
  paint
  note "$1-before-pixel" "$(pixel_showing "$(value "$1-before-4")")"
  local passing
  passing=$(background_steps "$(value "$1-before-bg")")
  "$textpal" /F 5 &
  fade=$!
  wait_until_fading "$fade" || note "$1-fading" no
  if [[ $mode == live ]]; then
    sample watch "$(value "$1-before-pixel")" $passing > /dev/null
    mapfile -t halfway < <(wait_for_darker "$(value "$1-before-4")")
    note "$1-halfway-4" "${halfway[0]:-(no answer)}"
    note "$1-halfway-fg" "${halfway[1]:-(no answer)}"
    [[ $pixels == yes ]] && note "$1-halfway-pixel" "$(sample changed)"
  fi
  # Where the terminal shows no fade, textpal is fading the emulated screen by now.
  [[ ${2:-} == interrupt ]] && press_ctrl_c
}

after_run() {
  note "$1-exit" "$2"
  left "$1"
  # The screen as the run left it, not drawn again.
  note "$1-after-pixel" "$(pixel_showing "$(value "$1-before-pixel")")"
  note_colours "$1-after" 4 fg bg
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
[[ $interrupt == keys ]] && xdotool mousemove 320 240 2> /dev/null
"$textpal" --reset
note_colours initial 4 fg bg
paint
note initial-pixel "$(pixel_showing "$(value initial-4)")"

# Whether the terminal shows a colour set by OSC 4 (it answers what it was told, or what it draws).
printf '\033]4;4;rgb:80/40/c0\033\\'
note probe-4 "$(ask 4)"
paint
note probe-pixel "$(pixel_showing "$(value probe-4)")"
# Live: textpal is to work on the terminal's colours; emulated: to show its screen afterwards.
mode=emulated
[[ "$(value probe-$([[ $pixels == yes ]] && echo pixel || echo 4))" == rgb:80/40/c0 ]] && mode=live
note mode $mode

paint
"$textpal" /W 1 63 0 0
note write-exit $?
# Before anything else is drawn.
note write-pixel "$(pixel_showing rgb:ff/00/00)"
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
note_colours defaults fg bg
printf '\033]10;rgb:c0/c0/c0\033\\\033]11;rgb:20/20/20\033\\'
"$textpal" --reset
note reset-exit $?
left reset
note_colours reset 4 fg bg
paint
note reset-pixel "$(pixel_showing "$(value reset-4)")"

record table /T
note table-line "$(table_line table)"

fade_halfway fade
wait "$fade"
fade_exit=$?
paint
after_run fade $fade_exit

fade_halfway break interrupt
wait "$fade"
after_run break $?
"$textpal" --reset
left last
note done yes
