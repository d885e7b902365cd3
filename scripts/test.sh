#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test: the unit and scenario tests on the emulated PC, the
# DOSBox and QEMU end-to-end tests of TEXTPAL.COM, the installation, the Debian package (built by
# dpkg-buildpackage, checked by lintian) and the FreeDOS package (run in DOSBox), the host tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and short runs of the command-tail
# and terminal input fuzzers (clang's libFuzzer). Every stage runs even when one before it failed;
# the run ends with the list of the stages that failed (and their failed tests), and exits 1 then.
set -uo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The sanitizers' options, for the tests of the sanitizer and fuzzer builds.
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1

failed=()
summaries=()
# Runs one stage, a command; when it fails, notes it for the closing list.
stage() {
  local name=$1
  shift
  echo "=== $name" >&2
  "$@" || failed+=("$name")
}

# The tests of build folder $1, ctest's further arguments after it. When one fails, ctest's
# closing summary (from "tests passed" on, with the failed tests) is kept for the closing list.
run_tests() {
  local build=$1 log=$1/ctest-output.log
  shift
  (cd "$build" && ctest --output-on-failure "$@") | tee "$log" && return 0
  summaries+=("$build:" "$(sed -n '/tests passed, /,$p' "$log")")
  return 1
}

# dosbox, python3, qemu-system-x86, seabios and vgabios (QEMU's second VGA BIOS) for the
# end-to-end tests; build-essential, dpkg-dev, debhelper, lintian, file, man-db, groff-base and
# mandoc to build and check the Debian package, the installation and the manual page; for
# textpal on real terminals: the terminals (tmux, screen, xterm, rxvt-unicode, mlterm, stterm,
# and VTE through python3-gi and gir1.2-vte-2.91), xvfb and xdotool for their keys (konsole,
# zutty, kitty and alacritty are left to scripts/terminal-matrix.sh: too large for CI);
# busybox-static for textpal on the Linux console in QEMU, whose kernel
# scripts/fetch-test-kernel.sh takes out of Debian's package without installing it; clang and
# its compiler runtime for the fuzzer.
install() {
  scripts/install-deps.sh dosbox python3 qemu-system-x86 seabios vgabios build-essential \
    dpkg-dev debhelper lintian file man-db groff-base mandoc tmux screen xterm rxvt-unicode \
    mlterm stterm python3-gi gir1.2-vte-2.91 xvfb xdotool busybox-static &&
    scripts/install-fuzzer-deps.sh
}
stage "installing the packages" install
stage "fetching the Linux console test's kernel" scripts/fetch-test-kernel.sh build/linux-kernel

# A build/ that scripts/textpal.sh made (with Ninja, tests off) is kept and its tests turned on.
generator=()
[[ -f build/CMakeCache.txt ]] || generator=(-G Ninja)
build() {
  cmake -S . -B build "${generator[@]}" -DTEXTPAL_DOS=ON -DBUILD_TESTING=ON >/dev/null &&
    cmake --build build -j"$jobs"
}
stage "building" build
stage "the tests" run_tests build -j"$jobs"

build_sanitized() {
  cmake -S . -B build-sanitize -DTEXTPAL_DOS=OFF -DTEXTPAL_SANITIZE=ON >/dev/null &&
    cmake --build build-sanitize -j"$jobs"
}
stage "building under the sanitizers" build_sanitized
stage "the tests under the sanitizers" run_tests build-sanitize -j"$jobs"

# A short, fixed run of each fuzzer from its seed corpus; scripts/fuzz.sh makes a long one.
build_fuzzer() {
  cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTEXTPAL_DOS=OFF -DTEXTPAL_FUZZ=ON \
    >/dev/null &&
    cmake --build build-fuzz -j"$jobs" --target command_tail_fuzzer terminal_input_fuzzer
}
stage "building the fuzzers" build_fuzzer
stage "the fuzzers' short runs" run_tests build-fuzz -R '^fuzz_'

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "scripts/test.sh: ${#failed[@]} stages failed:" >&2
  printf '  %s\n' "${failed[@]}" >&2
  [[ ${#summaries[@]} -gt 0 ]] && printf '%s\n' "${summaries[@]}" >&2
  exit 1
fi
echo "scripts/test.sh: every stage passed" >&2
