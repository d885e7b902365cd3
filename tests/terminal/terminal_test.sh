#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# textpal on a real terminal: starts the terminal headless (the X ones on a virtual X server of
# their own, kitty and alacritty with Mesa's software renderer; GNU screen inside an xterm; tmux
# on a socket of its own; xterm.js in headless Chromium, xtermjs/terminal.js, once
# xtermjs/install.sh has installed its packages), runs terminal_checks.sh in it and prints
# judge_terminal.py's verdicts.
# Exits 0 when all hold, 1 when one does not, 77 when the terminal is not installed. With
# VERDICTS, the verdicts also go into that file, for the terminal matrix.
# Usage: terminal_test.sh KIND TEXTPAL ASK_COLOUR [VERDICTS]
# KIND: xterm vte urxvt mlterm st tmux screen konsole zutty kitty alacritty xtermjs
set -uo pipefail
kind=$1
textpal=$2
ask_colour=$3
verdicts_file=${4:-}
# A run that is skipped leaves no verdicts of an earlier run behind.
[[ -z "$verdicts_file" ]] || rm -f "$verdicts_file"
here=$(cd "$(dirname "$0")" && pwd)
[[ -x /usr/bin/python3 ]] || exit 77
# Seconds the terminal may run the checks: a bound for a failure only, since every check waits for
# what the terminal answers or shows, and under ctest's own time-out.
limit=600
work=$(mktemp -d)
cleanup=()
trap 'for c in "${cleanup[@]}"; do eval "$c"; done; rm -rf "$work"' EXIT
# GNU screen passes some colour questions on after answering the Device Attributes request itself,
# so an answer can come after the question's reader has stopped: the checks do not ask there.
asking=yes
[[ "$kind" == screen ]] && asking=no
checks() { echo "bash '$here/terminal_checks.sh' '$textpal' '$ask_colour' '$work' $1 $asking"; }
have() { for program in "$@"; do command -v "$program" > /dev/null || exit 77; done; }

# A virtual X server smaller than every terminal's window, so that the window, at 0,0, covers
# the middle of the screen where the pixels are sampled. It keeps its screen in $work/Xvfb_screen0
# for the pixel sampler to read, and writes its display number once it takes connections.
start_x() {
  local display
  have Xvfb xdotool
  mkfifo "$work/display"
  Xvfb -displayfd 3 -fbdir "$work" -screen 0 640x480x24 -nolisten tcp +extension GLX \
    3> "$work/display" 2> /dev/null &
  cleanup+=("kill $! 2> /dev/null")
  read -r -t "$limit" display < "$work/display" || { echo "Xvfb did not start"; exit 1; }
  export DISPLAY=":$display"
}

# The terminal running "$1", 100 columns by 40 lines; returns when it has closed.
run_in() {
  local command=$1
  case "$kind" in
  xterm) have xterm; timeout "$limit" xterm -geometry 100x40+0+0 -e "$command" ;;
  vte) /usr/bin/python3 -c 'import gi; gi.require_version("Vte", "2.91")' 2> /dev/null || exit 77
       timeout "$limit" /usr/bin/python3 "$here/vte_terminal.py" 100 40 bash -c "$command" ;;
  urxvt) have urxvt; timeout "$limit" urxvt -geometry 100x40+0+0 -e bash -c "$command" ;;
  mlterm) have mlterm; timeout "$limit" mlterm -g 100x40+0+0 -e bash -c "$command" ;;
  st) have stterm; timeout "$limit" stterm -g 100x40+0+0 -e bash -c "$command" ;;
  screen) have xterm screen
          timeout "$limit" xterm -geometry 100x40+0+0 -e screen -c /dev/null bash -c "$command" ;;
  konsole) have konsole; timeout "$limit" konsole --nofork --geometry 1000x800+0+0 -e bash -c "$command" ;;
  zutty) have zutty; timeout "$limit" zutty -geometry 100x40 -e bash -c "$command" ;;
  kitty) have kitty
         LIBGL_ALWAYS_SOFTWARE=1 timeout "$limit" kitty --config NONE -o initial_window_width=100c \
           -o initial_window_height=40c bash -c "$command" ;;
  alacritty) have alacritty
             LIBGL_ALWAYS_SOFTWARE=1 timeout "$limit" alacritty --config-file /dev/null \
               -o window.dimensions.columns=100 -o window.dimensions.lines=40 \
               -e bash -c "$command" ;;
  *) echo "usage: $0 xterm|vte|urxvt|mlterm|st|tmux|screen|konsole|zutty|kitty|alacritty|xtermjs TEXTPAL ASK_COLOUR"
     exit 2 ;;
  esac
}

if [[ "$kind" == tmux ]]; then
  have tmux
  socket=textpal-test-$$
  cleanup+=("tmux -L $socket kill-server 2> /dev/null")
  # The pane's shell ignores the Ctrl-C sent for textpal too, so that it always signals the end.
  TERM=xterm tmux -L "$socket" -f /dev/null new-session -d -x 100 -y 40 \
    "trap '' INT; $(checks tmux); tmux wait-for -S textpal-done"
  timeout "$limit" tmux -L "$socket" wait-for textpal-dark && tmux -L "$socket" send-keys C-c
  timeout "$limit" tmux -L "$socket" wait-for textpal-done
elif [[ "$kind" == xtermjs ]]; then
  have node /usr/bin/chromium
  [[ -d "$here/xtermjs/node_modules" ]] || exit 77
  timeout "$limit" node "$here/xtermjs/terminal.js" 100 40 bash -c "$(checks page)" \
    > "$work/terminal.log" 2>&1
else
  start_x
  run_in "$(checks keys)" > "$work/terminal.log" 2>&1
fi

/usr/bin/python3 "$here/judge_terminal.py" "$work/results" > "$work/verdicts"
verdict=$?
cat "$work/verdicts"
[[ -z "$verdicts_file" ]] || cp "$work/verdicts" "$verdicts_file"
[[ $verdict -eq 0 ]] || { echo "--- what the terminal showed:"; cat "$work/results"; }
exit $verdict
