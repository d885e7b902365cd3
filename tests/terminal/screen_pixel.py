#!/usr/bin/python3
# SPDX-License-Identifier: MIT
"""Tells the colour a terminal draws in the middle of its screen, for the terminal tests.

    screen_pixel.py SCREEN_FILE
    screen_pixel.py --page PORT

SCREEN_FILE is the virtual X server's screen (Xvfb -fbdir writes it as an XWD picture that it
keeps drawing into). With --page, the terminal is xterm.js on a browser page, whose driver
(xtermjs/terminal.js) answers "pixel" on the localhost PORT with the colour in the middle of the
terminal, from a screenshot. The colour is the one most common in a box around the centre,
printed as rgb:rr/gg/bb. The test paints that part of the terminal in one colour first, so the
answer is what the terminal shows for it, whatever the terminal says when asked.

One process serves the whole test, one request a line on standard input, one answer a line:

    showing COLOUR   the colour once the box shows COLOUR (or as it is after LIMIT_S)
    settled          the colour once it has not changed for QUIET_S (for pictures that nothing
                     is expected of: what a terminal that ignores colour sets shows)
    watch COLOUR [PASSING...]
                     starts watching for the first colour other than COLOUR and the PASSING ones;
                     answers "watching". A terminal that draws its window again may clear it
                     first: the colours it clears to are PASSING, shown only until it has drawn.
    changed          that first colour, once seen (or "unchanged" after LIMIT_S)
"""
import collections
import mmap
import os
import select
import socket
import struct
import sys
import time

BOX = 40  # half the side of the box sampled, in pixels
POLL_S = 0.005  # how often the picture is looked at while waiting for it to change
# Upper bounds for a failure only: every wait ends when the picture shows what is waited for.
LIMIT_S = 60
QUIET_S = 0.5


class Screen:
    def __init__(self, path):
        with open(path, "rb") as file:
            self.data = mmap.mmap(file.fileno(), 0, access=mmap.ACCESS_READ)
        fields = struct.unpack(">25I", self.data[:100])
        header_size, _, pixmap_format, _, width, height = fields[:6]
        byte_order, bits_per_pixel, self.bytes_per_line = fields[7], fields[11], fields[12]
        self.masks = fields[14:17]
        colour_count = fields[19]
        if pixmap_format != 2 or bits_per_pixel != 32 or byte_order != 0:
            raise ValueError(f"unreadable screen (format {pixmap_format}, {bits_per_pixel} bits, "
                             f"byte order {byte_order})")
        self.start = header_size + 12 * colour_count
        self.rows = range(max(0, height // 2 - BOX), min(height, height // 2 + BOX))
        self.columns = slice(max(0, width // 2 - BOX), min(width, width // 2 + BOX))
        self.last_box, self.last_colour = None, None

    def colour(self):
        box = b"".join(self.row(y) for y in self.rows)
        if box != self.last_box:  # most samples find the picture as it was
            counts = collections.Counter(memoryview(box).cast("I"))
            self.last_box, self.last_colour = box, self.text(counts.most_common(1)[0][0])
        return self.last_colour

    def row(self, y):
        start = self.start + y * self.bytes_per_line
        return self.data[start + 4 * self.columns.start:start + 4 * self.columns.stop]

    def text(self, value):
        def channel(mask):
            shift = (mask & -mask).bit_length() - 1
            return ((value & mask) >> shift) * 255 // (mask >> shift)
        return "rgb:" + "/".join(f"{channel(mask):02x}" for mask in self.masks)


class Page:
    def __init__(self, port):
        self.connection = socket.create_connection(("127.0.0.1", int(port)))
        self.answers = self.connection.makefile("r", encoding="ascii")

    def colour(self):
        self.connection.sendall(b"pixel\n")
        answer = self.answers.readline().strip()
        if not answer:
            raise ConnectionError("the page's driver has closed the connection")
        return answer


class Sampler:
    def __init__(self, source):
        self.source = source  # a Screen or a Page
        self.watched = None  # the colours watched for a change from, while watching
        self.change = None  # the first other colour seen since

    def look(self):
        colour = self.source.colour()
        if self.watched is not None and self.change is None and colour not in self.watched:
            self.change = colour
        return colour

    def wait(self, done):
        """Looks until done(colour) holds or LIMIT_S has passed; returns the last colour."""
        deadline = time.monotonic() + LIMIT_S
        colour = self.look()
        while not done(colour) and time.monotonic() < deadline:
            time.sleep(POLL_S)
            colour = self.look()
        return colour

    def settled(self):
        quiet_since, last = time.monotonic(), None

        def quiet(colour):
            nonlocal quiet_since, last
            if colour != last:
                quiet_since, last = time.monotonic(), colour
            return time.monotonic() - quiet_since >= QUIET_S
        return self.wait(quiet)

    def answer(self, request):
        word, _, argument = request.partition(" ")
        if word == "showing":
            return self.wait(lambda colour: colour == argument)
        if word == "settled":
            return self.settled()
        if word == "watch":
            self.watched, self.change = argument.split(), None
            self.look()
            return "watching"
        if word == "changed":
            self.wait(lambda _: self.change is not None)
            self.watched = None
            return self.change or "unchanged"
        return f"unknown request {request!r}"


def main():
    sampler = Sampler(Page(sys.argv[2]) if sys.argv[1] == "--page" else Screen(sys.argv[1]))
    pending = b""
    while True:
        while b"\n" not in pending:
            # While watching, the picture is looked at between requests too.
            if sampler.watched is not None and not select.select([0], [], [], POLL_S)[0]:
                sampler.look()
                continue
            more = os.read(0, 4096)
            if not more:
                return 0
            pending += more
        request, _, pending = pending.partition(b"\n")
        print(sampler.answer(request.decode().strip()), flush=True)


if __name__ == "__main__":
    sys.exit(main())
