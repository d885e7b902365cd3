#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/textpal.sh on a build/ that is configured and up to date (the build directory of this
# test run, seen through a scratch tree): it must run the program at once, without checking
# packages or configuring (cmake, dpkg-query and apt-get are stand-ins here that record any
# call), say nothing of a build, and give the program's output and exit status.
#
#   tests/scripts/check_textpal_script.sh SOURCE_DIR BUILD_DIR
set -uo pipefail

source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

mkdir -p "$work/tree/scripts" "$work/bin"
cp "$source_dir/scripts/textpal.sh" "$source_dir/scripts/install-deps.sh" "$work/tree/scripts/"
ln -s "$build" "$work/tree/build"
for tool in cmake dpkg-query apt-get; do
    printf '#!/bin/sh\necho "%s $*" >> "%s/calls"\nexit 1\n' "$tool" "$work" >"$work/bin/$tool"
    chmod +x "$work/bin/$tool"
done
run() { PATH="$work/bin:$PATH" "$work/tree/scripts/textpal.sh" "$@" 2>"$work/stderr"; }

# Up to date: straight to the program.
output=$(run /R 1)
status=$?
[[ $status -eq 0 && "$output" == "0x00 0x00 0x2A" ]] || fail "textpal.sh /R 1 gave status $status, '$output'"
[[ ! -s "$work/calls" ]] || fail "textpal.sh called, with nothing to do:"$'\n'"$(cat "$work/calls")"
[[ ! -s "$work/stderr" ]] || fail "textpal.sh said, with nothing to do:"$'\n'"$(cat "$work/stderr")"
run /R 16 >/dev/null
status=$?
[[ $status -eq 1 ]] || fail "textpal.sh /R 16 exited with $status, not the program's 1"

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "textpal.sh: runs at once when nothing changed"
