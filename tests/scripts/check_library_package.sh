#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The console library as a user gets it: installs the "dev" component of a build into a scratch
# prefix, checks what it holds, then configures and builds examples/ against it with
# find_package(textpal), as a user's own project would, and checks that each DOS example comes
# out as the build tree makes it and that a Linux one runs.
#
#   tests/scripts/check_library_package.sh SOURCE_DIR BUILD_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
build=$(cd "$2" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cmake --install "$build" --component dev --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
for file in include/textpal/console_program/console_program.h include/textpal/console/cursor.h \
            include/textpal/console/key_codes.h include/textpal/console/screen.h \
            include/textpal/text/text_ops.h include/textpal/runtime/text_stream.h \
            include/textpal/platform/platform.h lib/textpal/dos/crt0.o \
            lib/textpal/dos/libtextpal_console_dos.a lib/textpal/dos/com.ld \
            lib/cmake/textpal/textpalConfig.cmake lib/cmake/textpal/TextpalDosBuild.cmake \
            lib/cmake/textpal/textpalTargets.cmake lib/cmake/textpal/TextpalLinuxProgram.cmake \
            lib/textpal/libtextpal_host_main.a lib/textpal/libtextpal_console_program.a; do
    grep -qx "$file" <<<"$installed" || fail "the dev component lacks $file"
done
# Nothing of the palette utility, and nothing of the development files in a plain install.
grep -E 'palette|front/' <<<"$installed" && fail "the dev component holds the palette utility"
cmake --install "$build" --prefix "$work/plain" >/dev/null
[[ ! -e "$work/plain/include" && ! -e "$work/plain/lib" ]] ||
    fail "a plain cmake --install installs development files"

# Builds examples/ against the package under a prefix, as a user's own project would; each DOS
# example must come out as the build tree makes it, and the Linux key viewer must run.
check_examples_build() {
    local prefix=$1 what=$2 out="$work/examples-$3"
    cmake -S "$source_dir/examples" -B "$out" -DCMAKE_PREFIX_PATH="$prefix" >/dev/null ||
        { fail "the examples do not configure against $what"; return; }
    cmake --build "$out" >/dev/null || { fail "the examples do not build against $what"; return; }
    for program in HELLO.COM KEYVIEW.COM WINDEMO.COM PHONES.COM; do
        cmp -s "$out/$program" "$build/$program" ||
            fail "$program built against $what is not the build tree's"
    done
    # Keys from a pipe: each key a line in its window, Esc to end.
    local shown
    shown=$(printf 'x\x1bOP\x1b' | "$out/keyview") || fail "keyview ($what) exited with $?"
    grep -q "character x  code 78h" <<<"$shown" && grep -q "scan code 3Bh" <<<"$shown" ||
        fail "keyview built against $what showed:"$'\n'"$shown"
    # It names itself, not textpal, and lists no switches of textpal's.
    local usage
    usage=$("$out/keyview" --help)
    [[ "$(head -n1 <<<"$usage")" == "usage: keyview [host options] [arguments]" ]] &&
        ! grep -q "/T" <<<"$usage" || fail "keyview ($what) --help says:"$'\n'"$usage"
}
check_examples_build "$work/prefix" "the installed package" install

if ((failures == 0)); then echo "the installed package builds the examples"; fi
exit $((failures > 0))
