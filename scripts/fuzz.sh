#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A long fuzzing run: whole command tails on the emulated PC from varied start states, with the
# invariants checked after every run (tests/fuzz/command_tail_fuzzer.cpp).
#
#   scripts/fuzz.sh [SECONDS]      (default 600)
#
# Builds the fuzzer with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and runs it
# from the seed corpus; what it finds goes to build-fuzz/fuzz-long/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-fuzzer-deps.sh
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTEXTPAL_DOS=OFF -DTEXTPAL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target command_tail_fuzzer
tests/fuzz/run_fuzzer.sh build-fuzz/command_tail_fuzzer build-fuzz/fuzz-long \
  -max_total_time="${1:-600}" -timeout=10
