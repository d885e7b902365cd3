#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The revision that --version names (cmake/TextpalRevision.cmake): git's description when the
# sources are a checkout of their own; none when they are not in git, or unpacked inside another
# repository (whose revision is not theirs).
#
#   tests/scripts/check_revision.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
command -v git >/dev/null || { echo "git is not installed: skipped"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

revision_of() {
    cmake -DSOURCE_DIR="$1" -P "$1/cmake/TextpalRevision.cmake" 2>&1 | sed -n 's/^revision: //p'
}
commit_all() {
    git -C "$1" -c user.name=test -c user.email=test@localhost add -A
    git -C "$1" -c user.name=test -c user.email=test@localhost commit -q -m "$2"
}
sources() {
    mkdir -p "$1/cmake"
    cp "$source_dir/cmake/TextpalRevision.cmake" "$1/cmake/"
}

# Not in git at all.
sources "$work/plain"
[[ -z "$(revision_of "$work/plain")" ]] || fail "sources outside git named a revision"

# Unpacked inside another repository, which has commits of its own.
git init -q "$work/parent"
echo parent >"$work/parent/file"
sources "$work/parent/textpal-0.10"
commit_all "$work/parent" "the parent's commit"
[[ -z "$(revision_of "$work/parent/textpal-0.10")" ]] ||
    fail "sources inside a parent repository named its revision: $(revision_of "$work/parent/textpal-0.10")"

# Their own checkout: its commit, and -dirty once a file changes.
git init -q "$work/own"
sources "$work/own"
echo notes >"$work/own/NOTES"
commit_all "$work/own" "the sources' commit"
expected=$(git -C "$work/own" rev-parse --short HEAD)
[[ "$(revision_of "$work/own")" == "$expected" ]] ||
    fail "the sources' own checkout named '$(revision_of "$work/own")', not $expected"
echo changed >>"$work/own/NOTES"
[[ "$(revision_of "$work/own")" == "$expected-dirty" ]] ||
    fail "a changed checkout named '$(revision_of "$work/own")', not $expected-dirty"

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "revision: named in the sources' own checkout only"
