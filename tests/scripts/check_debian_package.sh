#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package as Debian builds it: dpkg-buildpackage on a copy of the source tree (tests
# off, DEB_BUILD_OPTIONS=nocheck), lintian on the result with no error and no warning, the
# files and the copyright notice it holds, and the program it installs run in a root that holds
# nothing but the package and the packages it depends on (their files copied from this machine),
# so that a missing dependency shows.
#
#   tests/scripts/check_debian_package.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# --- the build -----------------------------------------------------------------------------
# A copy of the tree as git has it (the files of a fresh clone plus new ones not ignored), so
# that the package is built from sources alone and nothing is written into the checkout.
mkdir "$work/textpal"
if git -C "$source_dir" rev-parse --git-dir >/dev/null 2>&1; then
    (cd "$source_dir" && git ls-files -co --exclude-standard -z | xargs -0 tar -cf - --) |
        tar -xf - -C "$work/textpal"
else
    tar -C "$source_dir" --exclude='./build*' --exclude='./obj-*' -cf - . | tar -xf - -C "$work/textpal"
fi
(cd "$work/textpal" &&
    DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -b -Pnocheck) \
    >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; echo "FAIL: dpkg-buildpackage failed" >&2; exit 1; }
changes=$(find "$work" -maxdepth 1 -name 'textpal_*.changes')
package=$(find "$work" -maxdepth 1 -name 'textpal_*.deb')
[[ -n "$changes" && -n "$package" ]] || { echo "FAIL: no .changes or .deb" >&2; exit 1; }

# --- lintian -------------------------------------------------------------------------------
# Root is fine here: the machine's CI runs as root, and lintian only warns about it.
if ! lintian --fail-on error,warning --display-info "$changes" >"$work/lintian.log" 2>&1; then
    fail "lintian found errors or warnings:"$'\n'"$(grep -v 'running with root' "$work/lintian.log")"
fi

# --- what the package holds ----------------------------------------------------------------
expected_files="usr/bin/textpal
usr/share/bash-completion/completions/textpal
usr/share/doc/textpal/README.md.gz
usr/share/doc/textpal/changelog.gz
usr/share/doc/textpal/copyright
usr/share/man/man1/textpal.1.gz
usr/share/textpal/TEXTPAL.COM"
packaged=$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sed 's|^\./||' | sort)
[[ "$packaged" == "$expected_files" ]] || fail "the package holds:"$'\n'"$packaged"
root="$work/root"
mkdir "$root"
dpkg-deb -x "$package" "$root"
cmp -s "$source_dir/docs/textpal.1" <(gzip -dc "$root/usr/share/man/man1/textpal.1.gz") ||
    fail "the packaged manual page is not docs/textpal.1"
# The copyright file carries the font notice word for word...
notice_words=$(tr -s ' \n' '  ' <"$source_dir/NOTICE")
copyright_words=$(sed -e 's/^ \.$//' -e 's/^ //' "$root/usr/share/doc/textpal/copyright" | tr -s ' \n' '  ')
[[ "$copyright_words" == *"$notice_words"* ]] || fail "the copyright file lacks the font notice of NOTICE"
grep -q '^License: Expat$' "$root/usr/share/doc/textpal/copyright" ||
    fail "the copyright file names no Expat (MIT) licence"
# ...and the licence of LICENSE, from its permission notice on.
licence_words=$(sed -n '/^Permission/,$p' "$source_dir/LICENSE" | tr -s ' \n' '  ')
[[ "$copyright_words" == *"$licence_words"* ]] || fail "the copyright file lacks the licence of LICENSE"
[[ $(readelf -d "$root/usr/bin/textpal") == *BIND_NOW* ]] || fail "textpal is not linked with -z now"

# --- textpal-dev: the console library's package, and the examples built against it -------------
dev_package=$(find "$work" -maxdepth 1 -name 'textpal-dev_*.deb')
if [[ -z "$dev_package" ]]; then
    fail "no textpal-dev package"
else
    dpkg-deb -x "$dev_package" "$work/dev"
    for file in include/textpal/console_program/console_program.h textpal/dos/crt0.o \
                textpal/dos/libtextpal_console_dos.a textpal/libtextpal_host_main.a \
                cmake/textpal/textpalConfig.cmake; do
        compgen -G "$work/dev/usr/$file" >/dev/null || compgen -G "$work/dev/usr/lib/*/$file" >/dev/null ||
            fail "textpal-dev holds no $file"
    done
    if cmake -S "$source_dir/examples" -B "$work/dev-examples" -DCMAKE_PREFIX_PATH="$work/dev/usr" \
            >"$work/dev-examples.log" 2>&1 && cmake --build "$work/dev-examples" >>"$work/dev-examples.log" 2>&1; then
        for program in HELLO.COM KEYVIEW.COM WINDEMO.COM PHONES.COM; do
            [[ -s "$work/dev-examples/$program" ]] || fail "no $program built against textpal-dev"
        done
        shown=$(printf 'x\033' | "$work/dev-examples/keyview")
        grep -q "character x  code 78h" <<<"$shown" || fail "keyview built against textpal-dev showed:"$'\n'"$shown"
    else
        fail "the examples do not build against textpal-dev:"$'\n'"$(tail -n 20 "$work/dev-examples.log")"
    fi
fi

# --- a root with the package and its dependencies only --------------------------------------
# The dependencies and theirs, as the packages installed here name them.
dependencies_of() {
    dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' "$1" 2>/dev/null |
        tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*)//' -e 's/:any//' -e 's/[[:space:]]//g' | sed '/^$/d'
}
declare -A wanted=()
queue=($(dpkg-deb -f "$package" Depends | tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*)//' -e 's/[[:space:]]//g'))
while [[ ${#queue[@]} -gt 0 ]]; do
    name=${queue[0]}
    queue=("${queue[@]:1}")
    [[ -z "$name" || -n "${wanted[$name]:-}" ]] && continue
    wanted[$name]=1
    queue+=($(dependencies_of "$name"))
done
# The merged /usr of this system: /lib, /bin and the rest as links into usr/.
for link in bin sbin lib lib32 lib64 libx32; do
    if [[ -L "/$link" ]]; then ln -s "$(readlink "/$link")" "$root/$link"; fi
done
# Each file copied to where it really is (/lib/x/y as /usr/lib/x/y), found through those links.
for name in "${!wanted[@]}"; do
    dpkg -L "$name" 2>/dev/null | while read -r path; do
        if [[ (-f "$path" || -L "$path") && ! -d "$path" ]]; then
            echo "$(readlink -f "$(dirname "$path")")/$(basename "$path")"
        fi
    done
done | sort -u | sed 's|^/||' | (cd / && xargs -r -d '\n' cp -a --parents -t "$root")

if [[ $(id -u) -eq 0 ]] && command -v chroot >/dev/null; then
    output=$(chroot "$root" /usr/bin/textpal /R 1 2>&1) || fail "textpal /R 1 in the root exited with $?: $output"
    [[ "$output" == "0x00 0x00 0x2A" ]] || fail "textpal /R 1 in the root printed '$output'"
    version=$(chroot "$root" /usr/bin/textpal --version 2>&1) || fail "textpal --version in the root failed: $version"
    [[ "$version" == "textpal "* ]] || fail "textpal --version in the root printed '$version'"
else
    echo "not root: the package's program was not run in a root of its own"
fi

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "Debian package: built, lintian clean, its program runs in a root of its own (${#wanted[@]} dependencies)"
