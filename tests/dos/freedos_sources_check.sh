#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The sources in the FreeDOS package (SOURCE/TEXTPAL/SOURCES.ZIP) as a user unpacks them into a
# clean folder, outside any git repository, and builds them as their own README.md says: the run
# command it gives (scripts/textpal.sh /T) builds and runs the program; the installs work after it
# in the README's order (the program, then the console library's package); --version names no
# revision; and the test command's build (tests on, in the same build/) passes every test that
# needs no emulator or terminal: the unit and scenario tests, the scripts', the installation's,
# the library package's and the FreeDOS package's. (QEMU, the terminals, the Debian package,
# the sanitizers and the fuzzer run from the checkout, not again from the archive.)
#
#   tests/dos/freedos_sources_check.sh TEXTPAL.ZIP
set -uo pipefail

package=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
# git must not take a repository above the folder for the sources'.
export GIT_CEILING_DIRECTORIES=$work

unzip -q "$package" SOURCE/TEXTPAL/SOURCES.ZIP -d "$work/package" || { echo "FAIL: no SOURCES.ZIP" >&2; exit 1; }
mkdir "$work/textpal"
cd "$work/textpal" || exit 1
unzip -q "$work/package/SOURCE/TEXTPAL/SOURCES.ZIP" || { echo "FAIL: SOURCES.ZIP does not unzip" >&2; exit 1; }

# The README's two set-up commands, as it writes them (indented lines in "## Set up").
setup=$(sed -n '/^## Set up/,/^## /p' README.md | sed -n 's/^    //p')
run_command=$(grep -m 1 '^scripts/textpal.sh' <<<"$setup")
test_command=$(grep -m 1 '^scripts/test.sh' <<<"$setup")
[[ -n "$run_command" && -n "$test_command" ]] ||
    { echo "FAIL: README.md's set-up names no run or test command:"$'\n'"$setup" >&2; exit 1; }
[[ -x "${test_command%% *}" ]] || fail "the README's test command ${test_command%% *} is not there"

# The run command: builds build/ and runs the program.
export CI=true
output=$(bash -c "$run_command" 2>"$work/run.log")
status=$?
[[ $status -eq 0 ]] || fail "'$run_command' exited with $status:"$'\n'"$(tail -n 20 "$work/run.log")"
grep -q 'Color: 15 *Palette Value: 0x3F *RGB Value: 3F,3F,3F' <<<"$output" ||
    fail "'$run_command' showed no colour table:"$'\n'"$output"

# The installs, in the README's order, after the run command alone.
cmake --install build --prefix "$work/prefix" >"$work/install.log" 2>&1 ||
    fail "cmake --install after the run command failed:"$'\n'"$(tail -n 20 "$work/install.log")"
cmake --install build --component dev --prefix "$work/prefix" >"$work/install-dev.log" 2>&1 ||
    fail "cmake --install --component dev after the run command failed:"$'\n'"$(tail -n 20 "$work/install-dev.log")"
[[ -s "$work/prefix/lib/textpal/dos/libtextpal_console_dos.a" ]] ||
    fail "the dev component installed no DOS library"
[[ "$("$work/prefix/bin/textpal" /R 1)" == "0x00 0x00 0x2A" ]] || fail "the installed textpal does not run"

# Sources outside their own checkout: the version alone.
version=$(build/textpal --version)
[[ "$(sed -n 2p <<<"$version")" == "" && "$version" != *revision* ]] ||
    fail "--version of sources outside git names a revision:"$'\n'"$(head -n 3 <<<"$version")"

# The test command's build, and its tests that need no emulator or terminal.
generator=()
[[ -f build/CMakeCache.txt ]] || generator=(-G Ninja)
if cmake -S . -B build "${generator[@]}" -DTEXTPAL_DOS=ON -DBUILD_TESTING=ON >"$work/test-build.log" 2>&1 &&
        cmake --build build -j"$(nproc)" >>"$work/test-build.log" 2>&1; then
    (cd build && ctest -j"$(nproc)" --output-on-failure \
        -E '^(dosbox_|qemu_|terminal_|debian_package$|examples_in_tmux$|docs_terminal_matrix$|freedos_sources$)') \
        >"$work/ctest.log" 2>&1 ||
        fail "tests failed in the build of the sources:"$'\n'"$(grep -E 'Failed|\*\*\*|tests passed' "$work/ctest.log")"
    grep -q '100% tests passed' "$work/ctest.log" || fail "ctest did not pass everything:"$'\n'"$(tail -n 5 "$work/ctest.log")"
else
    fail "the test command's build of the sources failed:"$'\n'"$(tail -n 20 "$work/test-build.log")"
fi

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "SOURCES.ZIP: builds, installs and passes its tests from its own README ($(grep -o "out of [0-9]*" "$work/ctest.log" | tail -n 1 | sed "s/out of //") tests)"
