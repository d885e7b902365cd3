# SPDX-License-Identifier: MIT
"""An initramfs archive in the kernel's "newc" cpio format, made without root: device nodes and
owners are written into the archive rather than onto the disk."""

import stat

_TRAILER = "TRAILER!!!"


class CpioArchive:
    def __init__(self):
        self._data = bytearray()
        self._next_inode = 1

    def directory(self, name, mode=0o755):
        self._entry(name, stat.S_IFDIR | mode, b"", nlink=2)

    def file(self, name, content, mode=0o644):
        self._entry(name, stat.S_IFREG | mode, content)

    def symlink(self, name, target):
        self._entry(name, stat.S_IFLNK | 0o777, target.encode())

    def char_device(self, name, major, minor, mode=0o600):
        self._entry(name, stat.S_IFCHR | mode, b"", rdev=(major, minor))

    def finish(self):
        """The archive's bytes, with the trailer that ends it."""
        self._entry(_TRAILER, 0, b"", inode=0, nlink=1)
        return bytes(self._data)

    def _entry(self, name, mode, content, nlink=1, rdev=(0, 0), inode=None):
        if inode is None:
            inode, self._next_inode = self._next_inode, self._next_inode + 1
        encoded = name.encode() + b"\0"
        fields = [inode, mode, 0, 0, nlink, 0, len(content), 0, 0, rdev[0], rdev[1],
                  len(encoded), 0]
        self._data += b"070701" + b"".join(b"%08X" % field for field in fields) + encoded
        self._pad()
        self._data += content
        self._pad()

    def _pad(self):
        self._data += b"\0" * (-len(self._data) % 4)
