#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building and testing textpal need, and the ones named as
# arguments, when they are missing. A package counts as installed in every state dpkg keeps for
# one that is (installed, or waiting only for triggers such as man-db's). Run by a person on a terminal it
# asks before it installs anything; --yes, or CI=true, installs without asking. While another
# apt-get or dpkg holds a package lock it waits as long as that process runs, saying so every
# minute, and fails only on another error. Needs root (or sudo) only when something is missing.
#
#   scripts/install-deps.sh [--yes] [PACKAGE...]
set -euo pipefail

assume_yes=false
if [[ "${1:-}" == "--yes" ]]; then
    assume_yes=true
    shift
fi
[[ "${CI:-}" == "true" ]] && assume_yes=true

packages=(cmake ninja-build make g++ binutils libgtest-dev libgmock-dev zlib1g-dev libpng-dev
          libncurses-dev console-setup-linux "$@")

# One dpkg-query for all: "name state" for the packages dpkg knows.
declare -A installed=()
while read -r name state; do
    case "$state" in
        installed | triggers-pending | triggers-awaited) installed[${name%%:*}]=1 ;;
    esac
done < <(dpkg-query -W -f='${Package} ${db:Status-Status}\n' "${packages[@]}" 2>/dev/null || true)
missing=()
for package in "${packages[@]}"; do
    [[ -n "${installed[$package]:-}" ]] || missing+=("$package")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Missing packages: ${missing[*]}" >&2
if ! $assume_yes && [[ -t 0 && -t 2 ]]; then
    read -r -p "Install them with apt-get? [y/N] " answer
    if [[ "$answer" != [yY]* ]]; then
        echo "Nothing installed; the build needs them." >&2
        exit 1
    fi
fi
sudo=()
if [[ $(id -u) -ne 0 ]]; then
    command -v sudo >/dev/null || { echo "need root to install: ${missing[*]}" >&2; exit 1; }
    sudo=(sudo)
fi
# apt-get, waiting for the package locks: each try waits up to a minute for them; when another
# process still holds one (apt-get names it; a lock is held only by a live process), says so,
# waits the rest of the minute for that process to end, and tries again. Any other failure ends
# the script with apt-get's messages.
apt_get() {
    local errors status started lock holder
    while true; do
        started=$SECONDS
        status=0
        errors=$("${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
                 apt-get -o DPkg::Lock::Timeout=60 "$@" 2>&1 >/dev/null) || status=$?
        if [[ $status -eq 0 || "$errors" != *"Could not get lock"* ]]; then
            [[ -z "$errors" ]] || printf '%s\n' "$errors" >&2
            [[ $status -eq 0 ]] && return 0
            echo "apt-get $* failed (exit status $status)" >&2
            exit 1
        fi
        lock=$(grep -m 1 'Could not get lock' <<<"$errors" | sed 's/.*Could not get lock //')
        holder=$(sed -n 's/.*It is held by process \([0-9]*\).*/\1/p' <<<"$lock")
        echo "Waiting for the package lock ${lock%%. *}${holder:+, held by ${lock#*held by }}" >&2
        if [[ -n "$holder" ]] && (( SECONDS - started < 60 )); then
            timeout $((60 - (SECONDS - started))) tail --pid="$holder" -f /dev/null || true
        fi
    done
}
echo "Installing: ${missing[*]}" >&2
apt_get update -qq
apt_get install -y -qq "${missing[@]}"
