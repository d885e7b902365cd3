#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs the command-tail fuzzer from the seed corpus in tests/fuzz/corpus, which stays as it is,
# with the words of a command tail as its dictionary:
#
#   tests/fuzz/run_fuzzer.sh FUZZER WORKDIR [libFuzzer options...]
#
# WORKDIR is made afresh: the inputs the run finds go to WORKDIR/corpus, an input that breaks an
# invariant, crashes or hangs to WORKDIR/ (crash-*, timeout-*), with its reproduction command
# printed by libFuzzer.
set -euo pipefail
fuzzer=$1
work=$2
shift 2
here=$(cd "$(dirname "$0")" && pwd)
rm -rf "$work"
mkdir -p "$work/corpus"
# An input is the 8-byte start-state header and a command tail of at most 127 characters.
exec "$fuzzer" -artifact_prefix="$work/" -print_final_stats=1 -max_len=135 \
  -dict="$here/switches.dict" "$@" "$work/corpus" "$here/corpus"
