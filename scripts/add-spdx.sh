#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts an SPDX licence line (MIT, see LICENSE) at the head of every source file of the project
# that has none yet: C++ and assembler sources, headers, linker scripts, CMake files, shell and
# Python scripts, the manual page and the bash completion. Running it again changes nothing.
# Fuzzer corpus entries, pictures and debian/ (covered by debian/copyright) are left alone.
#
#   scripts/add-spdx.sh [FILE...]     (no files: every tracked file of the repository)
set -euo pipefail
cd "$(dirname "$0")/.."

readonly tag="SPDX-License-Identifier: MIT"

# The comment that carries the tag in a file of this name, or nothing for a file left alone.
comment_for() {
    case "$1" in
        debian/* | tests/fuzz/corpus/*) ;;
        *.cpp | *.h | *.cc) echo "// $tag" ;;
        *.S | *.ld) echo "/* $tag */" ;;
        *.sh | *.py | *.cmake | *.cmake.in | */CMakeLists.txt | CMakeLists.txt | completion/*) echo "# $tag" ;;
        *.1) echo ".\\\" $tag" ;;
    esac
}

if [[ $# -gt 0 ]]; then
    files=("$@")
else
    mapfile -t files < <(git ls-files)
fi

changed=0
for file in "${files[@]}"; do
    [[ -f "$file" ]] || continue
    comment=$(comment_for "$file")
    [[ -n "$comment" ]] || continue
    head -n 3 "$file" | grep -qF "$tag" && continue
    first=$(head -n 1 "$file")
    if [[ "$first" == '#!'* || "$first" == "'\\\" "* ]]; then
        # After an interpreter line or a manual page's preprocessor line, which have to stay
        # first.
        { printf '%s\n%s\n' "$first" "$comment"; tail -n +2 "$file"; } >"$file.spdx"
    else
        { printf '%s\n' "$comment"; cat "$file"; } >"$file.spdx"
    fi
    chmod --reference="$file" "$file.spdx"
    mv "$file.spdx" "$file"
    changed=$((changed + 1))
done
echo "add-spdx.sh: $changed file(s) given an SPDX line" >&2
