#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what the xterm.js terminal test needs: Debian's chromium, and npm when no npm is there
# (a Node.js from elsewhere brings its own), then this folder's npm packages, as package-lock.json
# pins them (node-pty has no Linux binary in its package, so npm builds it: python3, make, g++).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
packages=(chromium python3 make g++)
command -v npm > /dev/null || packages+=(nodejs npm)
"$here/../../../scripts/install-deps.sh" "${packages[@]}" >&2
npm ci --prefix "$here" --no-audit --no-fund >&2
