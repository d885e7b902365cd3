#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# What cmake --install puts into a prefix: the program, its manual page, its bash completion
# and TEXTPAL.COM; the program it installs must run. (The Debian package, built by debian/, is
# checked by check_debian_package.sh.)
#
#   tests/scripts/check_install.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected_files="bin/textpal
share/bash-completion/completions/textpal
share/man/man1/textpal.1
share/textpal/TEXTPAL.COM"

# The installed program reads a colour: it starts and finds everything it needs.
check_runs() {
    local program=$1 output
    output=$("$program" /R 1) || fail "$program /R 1 exited with $?"
    [[ "$output" == "0x00 0x00 0x2A" ]] || fail "$program /R 1 printed '$output'"
}

# --- cmake --install -----------------------------------------------------------------------
cmake --install "$build" --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[[ "$installed" == "$expected_files" ]] || fail "cmake --install gave:"$'\n'"$installed"
check_runs "$work/prefix/bin/textpal"
cmp -s "$build/TEXTPAL.COM" "$work/prefix/share/textpal/TEXTPAL.COM" ||
    fail "the installed TEXTPAL.COM is not the one built"

# The manual page renders without a warning from man (groff) or mandoc's lint, carries a full
# date, and holds every section, host option, switch, mode and variable.
page="$work/prefix/share/man/man1/textpal.1"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "man warns: $warnings"
if command -v mandoc >/dev/null; then
    lint=$(mandoc -T lint "$page" 2>&1) || fail "mandoc -T lint: $lint"
else
    fail "mandoc is not installed (scripts/install-deps.sh mandoc)"
fi
grep -Eq '^\.TH TEXTPAL 1 [0-9]{4}-[0-9]{2}-[0-9]{2} ' "$page" || fail "the manual page's .TH has no full date"
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "COLOUR INDEXES" "EXIT STATUS" ENVIRONMENT FILES \
               PORTABILITY EXAMPLES "SEE ALSO"; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no $section section"
done
for item in -h --help --version --emulated --reset "--png FILE" /? /T /I /B "/R n" "/W n r g b" \
            "/F n" /D --color=WHEN NO_COLOR CLICOLOR_FORCE TERM COLORTERM LANG terminfo \
            "--color=always /D | less -R" "Terminal mode" "Emulated mode" "1 second" \
            xterm VTE kitty alacritty tmux; do
    grep -qF -- "$item" <<<"$rendered" || fail "the manual page does not name $item"
done
# The colour index table: VGA colour, name, the terminal's index.
squeezed=$(tr -s ' ' <<<"$rendered")
for row in "1 blue 4" "3 cyan 6" "4 red 1" "6 brown 3" "9 light blue 12" "11 light cyan 14" \
           "12 light red 9" "14 yellow 11"; do
    grep -qx " *$row" <<<"$squeezed" || fail "the colour index table has no row '$row'"
done
for status in 0 1 2 74 255; do
    grep -qE "^ +$status( |\$)" <<<"$rendered" || fail "the manual page does not explain exit status $status"
done

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "install: all checks passed"
