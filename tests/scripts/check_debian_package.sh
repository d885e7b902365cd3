#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages as Debian builds them: dpkg-buildpackage on a copy of the source tree
# (the source package and both binary packages; tests off, DEB_BUILD_OPTIONS=nocheck), lintian
# with -i -I -E --pedantic on the .changes (the .dsc and both .debs) with no error, warning or
# pedantic tag, the files and the copyright notice they hold, the program textpal installs run
# in a root that holds nothing but the package and the packages it depends on (their files copied
# from this machine), so that a missing dependency shows, and the packages' autopkgtests
# (debian/tests) run as autopkgtest runs them, each in a root of its own that holds the Essential
# packages, the test's dependencies and theirs.
#
#   tests/scripts/check_debian_package.sh SOURCE_DIR
set -euo pipefail

source_dir=$(cd "$1" && pwd)
for tool in dpkg-buildpackage dh lintian; do
    command -v "$tool" >/dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
mounted=()
cleanup() {
    local mount
    for mount in "${mounted[@]}"; do umount "$mount" || umount -l "$mount"; done
    rm -rf "$work"
}
trap cleanup EXIT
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
    DEB_BUILD_OPTIONS="nocheck parallel=$(nproc)" dpkg-buildpackage -us -uc -Pnocheck) \
    >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; echo "FAIL: dpkg-buildpackage failed" >&2; exit 1; }
changes=$(find "$work" -maxdepth 1 -name 'textpal_*.changes')
package=$(find "$work" -maxdepth 1 -name 'textpal_*.deb')
source_package=$(find "$work" -maxdepth 1 -name 'textpal_*.dsc')
[[ -n "$changes" && -n "$package" && -n "$source_package" ]] ||
    { echo "FAIL: no .changes, .deb or .dsc" >&2; exit 1; }
grep -q "^ [0-9a-f]* [0-9]* .* $(basename "$source_package")$" "$changes" ||
    fail "the .changes does not carry the source package"

# --- lintian -------------------------------------------------------------------------------
# On the .changes: the source package and both binary packages. Root is fine here: the
# machine's CI runs as root, and lintian only says so.
if ! lintian -i -I -E --pedantic --fail-on error,warning,pedantic "$changes" \
        >"$work/lintian.log" 2>&1; then
    fail "lintian found errors, warnings or pedantic tags:"$'\n'"$(grep -E '^[EWP]: ' "$work/lintian.log" || tail -n 20 "$work/lintian.log")"
fi

# --- what the package holds ----------------------------------------------------------------
expected_files="usr/bin/textpal
usr/share/bash-completion/completions/textpal
usr/share/doc/textpal/README.md.gz
usr/share/doc/textpal/changelog.gz
usr/share/doc/textpal/copyright
usr/share/doc/textpal/terminals.md.gz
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
[[ ",$(dpkg-deb -f "$package" Suggests | tr -d ' ')," == *,dosbox,* ]] ||
    fail "textpal does not suggest dosbox, for its DOS program"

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
    # The library's reference and the examples, as they are in the tree.
    cmp -s "$source_dir/docs/console-library.md" <(gzip -dc "$work/dev/usr/share/doc/textpal-dev/console-library.md.gz") ||
        fail "textpal-dev's documents hold no console-library.md as docs/ has it"
    for example in "$source_dir"/examples/*; do
        cmp -s "$example" "$work/dev/usr/share/doc/textpal-dev/examples/$(basename "$example")" ||
            fail "textpal-dev's examples hold no $(basename "$example") as examples/ has it"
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

# --- roots of packages -----------------------------------------------------------------------
# The installed package that provides each virtual package (debconf-2.0 and the like).
declare -A provider=()
while read -r name provides; do
    for virtual in $(tr ',' '\n' <<<"$provides" | sed -e 's/(.*)//' -e 's/[[:space:]]//g'); do
        provider[$virtual]=${provider[$virtual]:-$name}
    done
done < <(dpkg-query -W -f='${db:Status-Status} ${Package} ${Provides}\n' |
         sed -n 's/^installed //p')
# The dependencies of a package installed here (of its provider, for a virtual one).
dependencies_of() {
    local name=$1
    dpkg-query -W "$name" >/dev/null 2>&1 || name=${provider[$name]:-}
    [[ -n "$name" ]] || return 0
    dpkg-query -W -f='${Depends}, ${Pre-Depends}\n' "$name" |
        tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*)//' -e 's/:any//' -e 's/[[:space:]]//g' | sed '/^$/d'
}
# fill_root ROOT DEB... -- PACKAGE...: ROOT holds the .debs unpacked, and the files of the named
# packages of this machine with their dependencies and theirs (those of the .debs too).
fill_root() {
    local root=$1 deb name
    shift
    local debs=() queue=() ours=()
    while [[ $# -gt 0 && "$1" != "--" ]]; do debs+=("$1"); shift; done
    [[ $# -gt 0 ]] && shift
    queue=("$@")
    mkdir -p "$root"
    for deb in "${debs[@]}"; do
        dpkg-deb -x "$deb" "$root"
        ours+=("$(dpkg-deb -f "$deb" Package)")
        queue+=($(dpkg-deb -f "$deb" Depends | tr ',' '\n' | sed -e 's/|.*//' -e 's/(.*)//' -e 's/[[:space:]]//g'))
    done
    declare -A wanted=()
    for name in "${ours[@]}"; do wanted[$name]=ours; done
    while [[ ${#queue[@]} -gt 0 ]]; do
        name=${queue[0]}
        queue=("${queue[@]:1}")
        [[ -z "$name" || -n "${wanted[$name]:-}" ]] && continue
        wanted[$name]=1
        queue+=($(dependencies_of "$name"))
    done
    # The merged /usr of this system: /lib, /bin and the rest as links into usr/.
    for link in bin sbin lib lib32 lib64 libx32; do
        if [[ -L "/$link" && ! -L "$root/$link" ]]; then ln -s "$(readlink "/$link")" "$root/$link"; fi
    done
    # Each file copied to where it really is (/lib/x/y as /usr/lib/x/y), found through those links.
    for name in "${!wanted[@]}"; do
        [[ "${wanted[$name]}" == ours ]] && continue
        dpkg -L "$name" 2>/dev/null || dpkg -L "${provider[$name]:-$name}" 2>/dev/null || true
    done | /usr/bin/python3 -c '
import os, sys
for path in sys.stdin.read().splitlines():
    if (os.path.isfile(path) or os.path.islink(path)) and not os.path.isdir(path):
        print(os.path.join(os.path.realpath(os.path.dirname(path)), os.path.basename(path)))
' | sort -u | sed 's|^/||' | (cd / && xargs -r -d '\n' cp -a --parents -t "$root")
    root_packages=$((${#wanted[@]} - ${#ours[@]}))
}

if [[ $(id -u) -ne 0 ]] || ! command -v chroot >/dev/null; then
    echo "not root: the packages' programs and autopkgtests were not run in roots of their own"
else
    # --- the package and its dependencies only ---------------------------------------------
    root="$work/root"
    fill_root "$root" "$package" --
    dependencies=$root_packages
    output=$(chroot "$root" /usr/bin/textpal /R 1 2>&1) || fail "textpal /R 1 in the root exited with $?: $output"
    [[ "$output" == "0x00 0x00 0x2A" ]] || fail "textpal /R 1 in the root printed '$output'"
    version=$(chroot "$root" /usr/bin/textpal --version 2>&1) || fail "textpal --version in the root failed: $version"
    [[ "$version" == "textpal "* ]] || fail "textpal --version in the root printed '$version'"

    # --- the autopkgtests --------------------------------------------------------------------
    # As autopkgtest runs them: each test of debian/tests/control in a testbed that holds the
    # Essential packages and the test's Depends, with AUTOPKGTEST_TMP, from the tests' folder; a
    # test fails by its exit status, or by writing to standard error unless it allows that.
    essential=($(dpkg-query -W -f='${Package} ${Essential}\n' | awk '$2 == "yes" { print $1 }'))
    run_autopkgtest() {
        local tests=$1 depends=$2 restrictions=$3 test deb name status
        local debs=() names=()
        for name in $(tr ',' ' ' <<<"$depends"); do
            deb=$(find "$work" -maxdepth 1 -name "${name}_*.deb")
            if [[ -n "$deb" ]]; then debs+=("$deb"); else names+=("$name"); fi
        done
        for test in $tests; do
            local testbed="$work/testbed-$test"
            fill_root "$testbed" "${debs[@]}" -- "${essential[@]}" "${names[@]}"
            mkdir -p "$testbed/dev" "$testbed/proc" "$testbed/tmp/autopkgtest" "$testbed/tests"
            chmod 1777 "$testbed/tmp"
            mknod -m 666 "$testbed/dev/null" c 1 3
            cp "$source_dir/debian/tests/$test" "$testbed/tests/"
            mount -t proc proc "$testbed/proc" && mounted+=("$testbed/proc")
            status=0
            chroot "$testbed" /usr/bin/env -i PATH=/usr/local/bin:/usr/bin:/bin HOME=/tmp \
                AUTOPKGTEST_TMP=/tmp/autopkgtest /bin/sh -c "cd /tests && ./$test" \
                >"$work/$test.out" 2>"$work/$test.err" || status=$?
            if [[ $status -ne 0 ]]; then
                fail "autopkgtest $test exited with $status:"$'\n'"$(cat "$work/$test.out" "$work/$test.err")"
            elif [[ -s "$work/$test.err" && "$restrictions" != *allow-stderr* ]]; then
                fail "autopkgtest $test wrote to standard error:"$'\n'"$(cat "$work/$test.err")"
            else
                echo "autopkgtest $test: $(tail -n 1 "$work/$test.out")"
            fi
        done
    }
    autopkgtests=0
    tests="" depends="" restrictions=""
    while IFS= read -r line || [[ -n "$line" ]]; do
        case "$line" in
            Tests:*) tests=${line#Tests:} ;;
            Depends:*) depends=${line#Depends:} ;;
            Restrictions:*) restrictions=${line#Restrictions:} ;;
            "")
                if [[ -n "$tests" ]]; then
                    run_autopkgtest "$tests" "$depends" "$restrictions"
                    autopkgtests=$((autopkgtests + $(wc -w <<<"$tests")))
                fi
                tests="" depends="" restrictions="" ;;
        esac
    done < <(cat "$source_dir/debian/tests/control"; echo)
    [[ $autopkgtests -ge 2 ]] || fail "debian/tests/control names $autopkgtests tests"
fi

if [[ $failures -gt 0 ]]; then
    echo "$failures failed" >&2
    exit 1
fi
echo "Debian packages: built with their source package, lintian clean (pedantic), textpal runs in a root of its own (${dependencies:-no} dependencies), ${autopkgtests:-no} autopkgtests pass"
