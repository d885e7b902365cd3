#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The bash completion of textpal (completion/textpal), asked as bash asks it: COMP_WORDS and
# COMP_CWORD set, the function that `complete -p textpal` names called, COMPREPLY read back.
#
#   tests/scripts/check_completion.sh COMPLETION_FILE
set -uo pipefail

completion=$1
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# shellcheck source=/dev/null
source "$completion"
registration=$(complete -p textpal 2>/dev/null) || { echo "FAIL: textpal has no completion" >&2; exit 1; }
function_name=$(sed -n 's/.*-F \([^ ]*\) .*/\1/p' <<<"$registration")
# Without -o default or -o bashdefault bash falls back to nothing, not to file names, when the
# function offers nothing.
[[ "$registration" != *"-o default"* && "$registration" != *"-o bashdefault"* ]] ||
    fail "the completion falls back to file names: $registration"

# A scratch folder with files whose names a switch could be mistaken for.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/tmpdir"
touch "$work/table.png" "$work/TEXT"
cd "$work"

# Each case: the words of the command line, the last one being completed ("_" for an empty
# word), then "->" and the offers expected, in order ("-" for none).
cases=(
    "textpal /t -> /t"
    "textpal /T -> /T"
    "textpal /d -> /d"
    "textpal / -> /? /T /I /B /R /W /F /D"
    "textpal /w -> /w"
    "textpal /x -> -"
    "textpal --v -> --version"
    "textpal --e -> --emulated"
    "textpal --p -> --png"
    "textpal - -> -h --help --version --emulated --reset --png --color= --"
    "textpal _ -> -h --help --version --emulated --reset --png --color= -- /? /T /I /B /R /W /F /D"
    "textpal --c -> --color="
    "textpal --color = -> auto always never"
    "textpal --color = al -> always"
    "textpal --color = n -> never"
    "textpal --color = x -> -"
    "textpal --color = always /t -> /t"
    "textpal /R 1 -> -"
    "textpal /W 1 6 -> -"
    "textpal T -> -"
    "textpal --png ta -> table.png"
    "textpal --png tm -> tmpdir"
    "textpal --png = ta -> table.png"
    "textpal --png = -> TEXT table.png tmpdir"
    "textpal --png table.png /f -> /f"
    "textpal --png table.png ta -> -"
    "textpal -- /t -> /t"
    "textpal -- -- -> -"
    "textpal -- _ -> -"
)
# The words, sorted, one blank between them.
sorted_words() {
    [[ $# -gt 0 ]] || return 0
    printf '%s\n' "$@" | sort | paste -sd' '
}

for case in "${cases[@]}"; do
    line=${case%% -> *}
    expected=${case#* -> }
    [[ "$expected" == "-" ]] && expected=""
    read -r -a COMP_WORDS <<<"$line"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    [[ "${COMP_WORDS[COMP_CWORD]}" == "_" ]] && COMP_WORDS[COMP_CWORD]=""
    COMPREPLY=()
    "$function_name" textpal "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    got=$(sorted_words "${COMPREPLY[@]}")
    read -r -a expected_words <<<"$expected"
    want=$(sorted_words "${expected_words[@]}")
    [[ "$got" == "$want" ]] || fail "'$line' offered '$got', expected '$want'"
done

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "bash completion: ${#cases[@]} cases passed"
