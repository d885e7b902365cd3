#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs clang and the compiler runtime of that clang (libFuzzer and the sanitizers:
# libclang-rt-N-dev for clang N), when they are missing, for the fuzzer's build. The runtime is
# chosen from the clang installed, so that it follows the Debian release's clang.
#
#   scripts/install-fuzzer-deps.sh [--yes]      (--yes as for scripts/install-deps.sh)
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh "$@" clang
scripts/install-deps.sh "$@" "libclang-rt-$(clang -dumpversion | cut -d. -f1)-dev"
