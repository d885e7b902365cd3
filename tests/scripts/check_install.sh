#!/usr/bin/env bash
# What an installation of textpal holds, installed the two ways it is handed out:
#   cmake --install into a prefix, and the Debian package from cpack installed by dpkg into a
#   scratch root. Both must hold the program, its manual page and TEXTPAL.COM, and the program
#   they hold must run.
#
#   tests/scripts/check_install.sh BUILD_DIR
set -euo pipefail

build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

expected_files="bin/textpal
share/man/man1/textpal.1
share/textpal/TEXTPAL.COM"

# The installed program reads a colour: it starts and finds everything it needs.
check_runs() {
    local program=$1 output
    output=$("$program" /R 1) || fail "$program /R 1 exited with $?"
    [[ "$output" == "0x00 0x00 0x2A" ]] || fail "$program /R 1 printed '$output'"
}

# --- cmake --install -----------------------------------------------------------------------
cmake --install "$build" --prefix "$work/prefix" >/dev/null
installed=$(cd "$work/prefix" && find . -type f | sed 's|^\./||' | sort)
[[ "$installed" == "$expected_files" ]] || fail "cmake --install gave:"$'\n'"$installed"
check_runs "$work/prefix/bin/textpal"
cmp -s "$build/TEXTPAL.COM" "$work/prefix/share/textpal/TEXTPAL.COM" ||
    fail "the installed TEXTPAL.COM is not the one built"

# The manual page renders without a warning and holds every section, host option and switch.
page="$work/prefix/share/man/man1/textpal.1"
warnings=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[[ -z "$warnings" ]] || fail "man warns: $warnings"
rendered=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" ENVIRONMENT EXAMPLES; do
    grep -qx "$section" <<<"$rendered" || fail "the manual page has no $section section"
done
for item in -h --help --version --emulated --reset "--png FILE" /? /T /I /B "/R n" "/W n r g b" \
            "/F n" /D NO_COLOR TERM COLORTERM; do
    grep -qF -- "$item" <<<"$rendered" || fail "the manual page does not name $item"
done
for status in 0 1 2 74 255; do
    grep -qE "^ +$status( |\$)" <<<"$rendered" || fail "the manual page does not explain exit status $status"
done

# --- the Debian package --------------------------------------------------------------------
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack failed"; }
package=$(find "$work/package" -maxdepth 1 -name '*.deb')
[[ $(wc -l <<<"$package") -eq 1 && -n "$package" ]] || fail "cpack made no single package"
packaged=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort)
[[ "$packaged" == "$expected_files" ]] || fail "the package holds:"$'\n'"$packaged"

# Every shared library the program needs comes from a package the package depends on.
depends=$(dpkg-deb -f "$package" Depends)
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
dpkg-deb -x "$package" "$work/unpacked"
for library in $(readelf -d "$work/unpacked/usr/bin/textpal" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p'); do
    provider=$(dpkg -S "*/$multiarch/$library" 2>/dev/null | head -n1 | cut -d: -f1)
    [[ -n "$provider" ]] || { fail "no installed package holds $library"; continue; }
    [[ ", $depends," == *", $provider "* || ", $depends," == *", $provider,"* ]] ||
        fail "$library comes from $provider, which is not in Depends: $depends"
done

# dpkg -i into a scratch root with its own database, then the program it installed runs.
root="$work/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$package" >/dev/null 2>"$work/dpkg.log" ||
    { cat "$work/dpkg.log" >&2; fail "dpkg -i failed"; }
listed=$(dpkg --root="$root" -L textpal | sed -n 's|^/usr/||p' | while read -r path; do
    [[ -f "$root/usr/$path" ]] && echo "$path"; done | sort)
[[ "$listed" == "$expected_files" ]] || fail "dpkg -L textpal lists:"$'\n'"$listed"
check_runs "$root/usr/bin/textpal"

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "install and Debian package: all checks passed"
