#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Asks the driver of the browser page the terminal runs in (terminal.js, whose port is in
# TERMINAL_PAGE_PORT) for one thing and prints its answer: "ask_page.sh key Control+c" types
# Ctrl-C into the terminal, "ask_page.sh pixel" prints the colour the page shows in the middle of
# the terminal (the checks' pixel sampler, screen_pixel.py --page, asks on a connection it keeps).
set -euo pipefail
exec {page}<> "/dev/tcp/127.0.0.1/$TERMINAL_PAGE_PORT"
echo "$*" >&"$page"
read -r answer <&"$page"
echo "$answer"
