#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building and testing textpal need, and the ones named as
# arguments, when they are missing. A package counts as installed in every state dpkg keeps for
# one that is (installed, or waiting only for triggers such as man-db's). Run by a person on a terminal it
# asks before it installs anything; --yes, or CI=true, installs without asking. apt-get waits up
# to 10 minutes for the package lock that another apt-get or dpkg holds. Needs root (or sudo)
# only when something is missing.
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
lock_wait=(-o DPkg::Lock::Timeout=600)
echo "Installing: ${missing[*]}" >&2
"${sudo[@]}" apt-get "${lock_wait[@]}" update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get "${lock_wait[@]}" install -y -qq "${missing[@]}" >/dev/null
