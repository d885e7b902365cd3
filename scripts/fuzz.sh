#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Long fuzzing runs: whole command tails on the emulated PC from varied start states, with the
# invariants checked after every run (tests/fuzz/command_tail_fuzzer.cpp), then everything a
# terminal may send through the terminal input tokenizer (tests/fuzz/terminal_input_fuzzer.cpp).
#
#   scripts/fuzz.sh [SECONDS]      (default 600, for each fuzzer)
#
# Builds the fuzzers with clang (libFuzzer, AddressSanitizer, UBSan) in build-fuzz/ and runs
# each from its seed corpus; what they find goes to build-fuzz/fuzz-long/ and
# build-fuzz/fuzz-input-long/.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh clang libclang-rt-14-dev
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DTEXTPAL_DOS=OFF -DTEXTPAL_FUZZ=ON >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target command_tail_fuzzer terminal_input_fuzzer
tests/fuzz/run_fuzzer.sh build-fuzz/command_tail_fuzzer build-fuzz/fuzz-long \
  -max_total_time="${1:-600}" -timeout=10
tests/fuzz/run_fuzzer.sh build-fuzz/terminal_input_fuzzer build-fuzz/fuzz-input-long \
  -max_total_time="${1:-600}" -timeout=10
