#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Runs a fuzzer from its seed corpus, which stays as it is, with its dictionary: the
# command-tail fuzzer (corpus/, the words of a command tail) or the terminal input fuzzer
# (terminal_input_corpus/, the pieces of what terminals send):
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
case $(basename "$fuzzer") in
  command_tail_fuzzer)
    # An input is the 8-byte start-state header and a command tail of at most 127 characters.
    seeds=$here/corpus dict=$here/switches.dict max_len=135 ;;
  terminal_input_fuzzer)
    # A piece size and the bytes: long enough for a string past what a token keeps.
    seeds=$here/terminal_input_corpus dict=$here/terminal_input.dict max_len=2048 ;;
  *) echo "run_fuzzer.sh: no seeds known for $fuzzer" >&2; exit 2 ;;
esac
exec "$fuzzer" -artifact_prefix="$work/" -print_final_stats=1 -max_len="$max_len" \
  -dict="$dict" "$@" "$work/corpus" "$seeds"
