#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Builds everything and runs every test: the unit and scenario tests on the emulated PC, the
# DOSBox and QEMU end-to-end tests of TEXTPAL.COM, the installation, the Debian package (built by
# dpkg-buildpackage, checked by lintian) and the FreeDOS package (run in DOSBox), the host tests
# again under AddressSanitizer and UndefinedBehaviorSanitizer, and short runs of the
# command-tail and terminal input fuzzers (clang's libFuzzer).
set -euo pipefail
cd "$(dirname "$0")/.."

# dosbox, python3, qemu-system-x86, seabios and vgabios (QEMU's second VGA BIOS) for the
# end-to-end tests; build-essential, dpkg-dev, debhelper, lintian, file, man-db, groff-base and
# mandoc to build and check the Debian package, the installation and the manual page; clang and libclang-rt-14-dev for
# the fuzzer; for textpal on real terminals: the terminals (tmux, screen, xterm, rxvt-unicode,
# mlterm, stterm, and VTE through python3-gi and gir1.2-vte-2.91), xvfb, xdotool for their keys
# and x11-apps and x11-utils for their pictures (konsole, zutty, kitty and alacritty are left to
# scripts/terminal-matrix.sh: too large for CI); linux-image-amd64 and busybox-static for textpal
# on the Linux console in QEMU.
scripts/install-deps.sh dosbox python3 qemu-system-x86 seabios vgabios build-essential dpkg-dev \
  debhelper lintian file man-db groff-base mandoc clang libclang-rt-14-dev tmux screen xterm rxvt-unicode mlterm \
  stterm python3-gi gir1.2-vte-2.91 xvfb xdotool x11-apps x11-utils linux-image-amd64 \
  busybox-static
jobs=$(nproc)

# A build/ that scripts/textpal.sh made (with Ninja, tests off) is kept and its tests turned on.
generator=()
[[ -f build/CMakeCache.txt ]] || generator=(-G Ninja)
cmake -S . -B build "${generator[@]}" -DTEXTPAL_DOS=ON -DBUILD_TESTING=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DTEXTPAL_DOS=OFF -DTEXTPAL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs")

# A short, fixed run of each fuzzer from its seed corpus; scripts/fuzz.sh makes a long one.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTEXTPAL_DOS=OFF -DTEXTPAL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$jobs" --target command_tail_fuzzer terminal_input_fuzzer
(cd build-fuzz && ctest --output-on-failure -R '^fuzz_')
