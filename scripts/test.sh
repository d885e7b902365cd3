#!/usr/bin/env bash
# Builds everything and runs every test: the unit and scenario tests on the emulated PC, the
# DOSBox and QEMU end-to-end tests of TEXTPAL.COM, the installation and the Debian package, and
# the host tests again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -euo pipefail
cd "$(dirname "$0")/.."

# dosbox, python3, qemu-system-x86 and seabios for the end-to-end tests; dpkg-dev, file, man-db
# and groff-base to build the Debian package and check the installation and its manual page.
scripts/install-deps.sh dosbox python3 qemu-system-x86 seabios dpkg-dev file man-db groff-base
jobs=$(nproc)

cmake -S . -B build -DTEXTPAL_DOS=ON >/dev/null
cmake --build build -j"$jobs"
(cd build && ctest --output-on-failure -j"$jobs")

cmake -S . -B build-sanitize -DTEXTPAL_DOS=OFF -DTEXTPAL_SANITIZE=ON >/dev/null
cmake --build build-sanitize -j"$jobs"
(cd build-sanitize && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --output-on-failure -j"$jobs")
