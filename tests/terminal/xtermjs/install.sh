#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the xterm.js terminal test needs: Debian's chromium, npm when there is none (a
# Node.js from elsewhere brings its own; Debian 12's Node.js 18 is the oldest the packages take),
# then this folder's npm packages as package-lock.json pins them. node-pty's package holds no
# Linux binary, so npm builds it with node-gyp: python3, and the make and g++ of every build.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=(chromium python3)
command -v npm > /dev/null || packages+=(nodejs npm)
"$here/../../../scripts/install-deps.sh" "${packages[@]}" >&2
npm ci --prefix "$here" --no-audit --no-fund >&2
