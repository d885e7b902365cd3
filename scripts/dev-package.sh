#!/usr/bin/env bash
# Makes the Debian package textpal-dev (the console library's headers, the DOS library, the
# Linux libraries and the CMake package: the install component "dev") from a build folder.
#   scripts/dev-package.sh BUILD_DIR OUTPUT_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
mkdir -p "$2"
# The summary line is the package's own, not textpal's.
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$2" \
    -D CPACK_DEB_COMPONENT_INSTALL=ON -D CPACK_COMPONENTS_ALL=dev \
    -D "CPACK_PACKAGE_DESCRIPTION_SUMMARY=textpal's console library for DOS and Linux programs"
