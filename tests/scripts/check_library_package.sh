#!/usr/bin/env bash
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

cmake -S "$source_dir/examples" -B "$work/examples" -DCMAKE_PREFIX_PATH="$work/prefix" >/dev/null ||
    fail "the examples do not configure against the installed package"
cmake --build "$work/examples" >/dev/null || fail "the examples do not build against it"
for program in HELLO.COM KEYVIEW.COM WINDEMO.COM; do
    if [[ ! -s "$work/examples/$program" ]]; then
        fail "no $program built"
    elif ! cmp -s "$work/examples/$program" "$build/$program"; then
        fail "$program built against the package differs from the build tree's"
    fi
done

# The Linux key viewer, with keys from a pipe: each key a line in its window, Esc to end.
if [[ -x "$work/examples/keyview" ]]; then
    shown=$(printf 'x\x1bOP\x1b' | "$work/examples/keyview") || fail "keyview exited with $?"
    grep -q "character x  code 78h" <<<"$shown" && grep -q "scan code 3Bh" <<<"$shown" ||
        fail "keyview built against the package showed:"$'\n'"$shown"
else
    fail "no keyview built"
fi

if ((failures == 0)); then echo "the installed package builds the examples"; fi
exit $((failures > 0))
