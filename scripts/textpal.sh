#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds the Linux program, TEXTPAL.COM and the console library's package (what
# `cmake --install build` and `--component dev` install; not the tests) when they are out of
# date, and runs the program with the given arguments against the emulated PC.
#
#   scripts/textpal.sh [--yes] [textpal's arguments...]
#
# The first run checks the packages the build needs (asking before it installs any: --yes or
# CI=true installs without asking), configures build/ and builds, the build's progress on
# standard error. Once build/ is configured the build tool is called directly: it reconfigures
# by itself when a CMake file changed, and with nothing to rebuild it costs next to nothing.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
targets=(textpal textpal_com textpal_dev)
say() { echo "textpal.sh: $*" >&2; }

yes=()
if [[ "${1:-}" == "--yes" ]]; then
    yes=(--yes)
    shift
fi

if [[ ! -f "$build/CMakeCache.txt" ]]; then
    say "checking the packages the build needs"
    "$root/scripts/install-deps.sh" "${yes[@]}" >&2
    say "configuring build/"
    cmake -S "$root" -B "$build" -G Ninja -DTEXTPAL_DOS=ON -DBUILD_TESTING=OFF >/dev/null
fi

# The build's progress on standard error, less what the build tool says when there is nothing to
# do (ninja's glob re-check and "no work to do", make's lines of targets already up to date).
if [[ -f "$build/build.ninja" ]]; then
    build_command=(ninja -C "$build" "${targets[@]}")
    quiet='^ninja: (Entering directory|no work to do)'
else
    build_command=(make -C "$build" --no-print-directory -j"$(nproc)" "${targets[@]}")
    quiet='^\[ *[0-9]+%\] Built target'
fi
"${build_command[@]}" 2>&1 | { grep -Ev "$quiet" || true; } >&2
exec "$build/textpal" "$@"
