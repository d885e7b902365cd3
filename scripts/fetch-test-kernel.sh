#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Puts the kernel of Debian's linux-image-amd64 at DIR/vmlinuz, and its graphics and virtio modules
# under DIR/lib/modules (for the consoles on a DRM driver), for the Linux console test to boot in
# QEMU, without installing the package: the machine's own /boot, initramfs and boot loader are
# left alone. The package is downloaded (apt-get download) and only those files taken out of it
# (dpkg-deb). Does nothing when DIR/vmlinuz is there.
#
#   scripts/fetch-test-kernel.sh DIR
set -euo pipefail
dir=$1
[[ -f "$dir/vmlinuz" ]] && exit 0

# linux-image-amd64 depends on the package of the release's current kernel, which holds it.
current_kernel() {
  apt-cache depends linux-image-amd64 2> /dev/null |
    sed -n 's/^ *Depends: \(linux-image-[0-9][^ ]*\)$/\1/p' | head -1
}
package=$(current_kernel)
if [[ -z "$package" ]]; then
  # The package lists are not there yet (a machine that has had everything else installed).
  sudo=()
  [[ $(id -u) -eq 0 ]] || sudo=(sudo)
  "${sudo[@]}" apt-get -o DPkg::Lock::Timeout=600 update -qq
  package=$(current_kernel)
fi
[[ -n "$package" ]] || { echo "no kernel package for linux-image-amd64" >&2; exit 1; }

mkdir -p "$dir"
download=$(mktemp -d "$dir/download.XXXXXX")
trap 'rm -rf "$download"' EXIT
echo "Downloading $package for the Linux console test" >&2
(cd "$download" && apt-get download -qq "$package")
dpkg-deb --fsys-tarfile "$download"/*.deb |
  tar -x -C "$download" --wildcards './boot/vmlinuz-*' './lib/modules/*/kernel/drivers/gpu' \
    './lib/modules/*/kernel/drivers/virtio'
rm -rf "$dir/lib"
mv "$download/lib" "$dir/lib"
# The kernel last: its presence says the rest is there.
mv "$download"/boot/vmlinuz-* "$dir/vmlinuz"
