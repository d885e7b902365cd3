#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Prints the colour a terminal draws in the middle of the X screen, for the terminal tests.

Takes a picture of the root window of $DISPLAY with xwd and prints the colour most common in a
box around the screen's centre as rgb:rr/gg/bb. The test paints that part of the terminal in one
colour first, so the answer is what the terminal shows for it, whatever the terminal says when
asked. Exits 2 when no picture could be taken.
"""
import collections
import struct
import subprocess
import sys

BOX = 40  # half the side of the box sampled, in pixels


def picture():
    return subprocess.run(["xwd", "-root", "-silent"], capture_output=True, check=True).stdout


def main():
    try:
        data = picture()
    except (OSError, subprocess.CalledProcessError):
        return 2
    fields = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, _, width, height = fields[:6]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    masks = fields[14:17]
    colour_count = fields[19]
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):  # ZPixmap, true colour only
        print(f"unreadable picture (format {pixmap_format}, {bits_per_pixel} bits)", file=sys.stderr)
        return 2
    pixels = data[header_size + 12 * colour_count:]
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    counts = collections.Counter()
    for y in range(max(0, height // 2 - BOX), min(height, height // 2 + BOX)):
        row = y * bytes_per_line
        for x in range(max(0, width // 2 - BOX), min(width, width // 2 + BOX)):
            counts[int.from_bytes(pixels[row + x * step:row + (x + 1) * step], order)] += 1
    value = counts.most_common(1)[0][0]

    def channel(mask):
        shift = (mask & -mask).bit_length() - 1
        return ((value & mask) >> shift) * 255 // (mask >> shift)

    print("rgb:" + "/".join(f"{channel(mask):02x}" for mask in masks))
    return 0


if __name__ == "__main__":
    sys.exit(main())
