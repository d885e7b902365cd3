#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# scripts/add-spdx.sh on a scratch repository holding one file of each kind it knows and some it
# must leave alone: each source gets one SPDX line, as a comment of its language, after a first
# line that has to stay first; a second run changes nothing.
#
#   tests/scripts/check_add_spdx.sh SCRIPT
set -uo pipefail

script=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

cd "$work"
git init -q .
mkdir -p scripts src tests/fuzz/corpus debian docs completion
# The script as it would stand before its own first run: without its SPDX line.
sed '2{/^# SPDX-License-Identifier: MIT$/d}' "$script" >scripts/add-spdx.sh
chmod +x scripts/add-spdx.sh
printf 'int main() { return 0; }\n' >src/main.cpp
printf '#pragma once\n' >src/main.h
printf '.code16\n' >src/start.S
printf 'SECTIONS { }\n' >src/com.ld
printf 'project(x)\n' >CMakeLists.txt
printf 'set(A 1)\n' >src/build.cmake
printf '#!/usr/bin/env bash\necho hi\n' >scripts/run.sh
chmod +x scripts/run.sh
printf '#!/usr/bin/env python3\nprint(1)\n' >scripts/tool.py
printf "'\\\\\" t\n.TH X 1 2026-01-01\n" >docs/x.1
printf '.TH Y 1 2026-01-01\n' >docs/y.1
printf '_x() { :; }\n' >completion/x
printf '/R 1 /W 2\n' >tests/fuzz/corpus/seed
printf 'Source: x\n' >debian/control
printf 'text\n' >README.md
git add -A
git -c user.name=t -c user.email=t@t.invalid commit -qm fixture

# Each file: the line number the SPDX line must be on and the line itself ("" for none).
expected=(
    "src/main.cpp 1 // SPDX-License-Identifier: MIT"
    "src/main.h 1 // SPDX-License-Identifier: MIT"
    "src/start.S 1 /* SPDX-License-Identifier: MIT */"
    "src/com.ld 1 /* SPDX-License-Identifier: MIT */"
    "CMakeLists.txt 1 # SPDX-License-Identifier: MIT"
    "src/build.cmake 1 # SPDX-License-Identifier: MIT"
    "scripts/run.sh 2 # SPDX-License-Identifier: MIT"
    "scripts/tool.py 2 # SPDX-License-Identifier: MIT"
    "scripts/add-spdx.sh 2 # SPDX-License-Identifier: MIT"
    "docs/x.1 2 .\\\" SPDX-License-Identifier: MIT"
    "docs/y.1 1 .\\\" SPDX-License-Identifier: MIT"
    "completion/x 1 # SPDX-License-Identifier: MIT"
    "tests/fuzz/corpus/seed 0"
    "debian/control 0"
    "README.md 0"
)
declare -A before=()
for entry in "${expected[@]}"; do
    read -r file _ <<<"$entry"
    before[$file]=$(cat "$file")
done
bash scripts/add-spdx.sh 2>/dev/null || fail "the first run failed"
for entry in "${expected[@]}"; do
    read -r file line tag <<<"$entry"
    count=$(grep -cxF -- "$tag" "$file")
    if [[ $line -eq 0 ]]; then
        [[ $(grep -c SPDX "$file") -eq 0 ]] || fail "$file was given an SPDX line"
        [[ "$(cat "$file")" == "${before[$file]}" ]] || fail "$file was changed"
        continue
    fi
    [[ $count -eq 1 ]] || fail "$file has $count SPDX lines"
    [[ "$(sed -n "${line}p" "$file")" == "$tag" ]] || fail "$file line $line is '$(sed -n "${line}p" "$file")', not '$tag'"
    # The rest of the file is what it was.
    [[ "$(sed "${line}d" "$file")" == "${before[$file]}" ]] || fail "$file lost or changed lines"
done
[[ -x scripts/run.sh ]] || fail "scripts/run.sh lost its executable bit"
git add -A
bash scripts/add-spdx.sh 2>/dev/null || fail "the second run failed"
[[ -z "$(git diff --name-only)" ]] || fail "a second run changed:"$'\n'"$(git diff --name-only)"

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "add-spdx.sh: ${#expected[@]} files as expected, a second run changes nothing"
