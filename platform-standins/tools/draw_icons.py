#!/usr/bin/env python3
"""Draws the five plug-ins' 32 by 32, 24-bit toolbar icons as .bmp files.

The icons are committed; run this again only to change them:
    python3 platform-standins/tools/draw_icons.py <repository root>
"""
import math
import struct
import sys
from pathlib import Path

SIZE = 32
WHITE = (255, 255, 255)


class Canvas:
    def __init__(self, background=WHITE):
        self.pixels = [[background] * SIZE for _ in range(SIZE)]

    def put(self, x, y, color):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.pixels[y][x] = color

    def fill(self, left, top, right, bottom, color):
        for y in range(top, bottom):
            for x in range(left, right):
                self.put(x, y, color)

    def frame(self, left, top, right, bottom, color, width=1):
        self.fill(left, top, right, top + width, color)
        self.fill(left, bottom - width, right, bottom, color)
        self.fill(left, top, left + width, bottom, color)
        self.fill(right - width, top, right, bottom, color)

    def disc(self, cx, cy, radius, color):
        for y in range(SIZE):
            for x in range(SIZE):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius ** 2:
                    self.put(x, y, color)

    def ring(self, cx, cy, radius, width, color):
        for y in range(SIZE):
            for x in range(SIZE):
                d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
                if radius - width <= d <= radius:
                    self.put(x, y, color)

    def bmp(self):
        """A bottom-up BI_RGB file: rows of BGR triples, 96 bytes each (already 4-aligned)."""
        rows = b"".join(bytes(v for (r, g, b) in row for v in (b, g, r)) for row in reversed(self.pixels))
        header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
        file_header = b"BM" + struct.pack("<IHHI", 14 + len(header) + len(rows), 0, 0, 14 + len(header))
        return file_header + header + rows


def camera():
    c = Canvas()
    c.fill(3, 9, 29, 27, (60, 60, 70))        # body
    c.fill(10, 5, 20, 9, (60, 60, 70))        # top with the viewfinder
    c.fill(23, 11, 27, 14, (250, 220, 60))    # flash
    c.disc(16, 18, 7, (200, 200, 210))        # lens rim
    c.disc(16, 18, 5, (30, 60, 140))          # lens glass
    c.disc(14, 16, 1.5, (230, 240, 255))      # reflection
    return c


def image():
    c = Canvas()
    c.fill(3, 5, 29, 27, (120, 190, 250))     # sky
    c.disc(22, 11, 3.5, (255, 210, 0))        # sun
    for x in range(3, 29):                    # hills
        top = int(20 - 5 * math.sin((x - 3) / 26 * math.pi))
        c.fill(x, top, x + 1, 27, (40, 150, 60))
    c.frame(2, 4, 30, 28, (110, 70, 30), 2)   # picture frame
    return c


def points():
    c = Canvas()
    for (x, y), color in zip([(6, 7), (15, 5), (25, 9), (9, 17), (20, 15), (27, 22), (5, 26), (16, 25)],
                             [(200, 30, 30), (30, 120, 200), (30, 160, 60), (200, 120, 0)] * 2):
        c.disc(x, y, 2.5, color)
    c.frame(0, 0, SIZE, SIZE, (150, 150, 150))
    return c


def rectangles():
    c = Canvas()
    c.fill(4, 5, 18, 15, (255, 200, 200))
    c.frame(4, 5, 18, 15, (200, 30, 30), 2)
    c.fill(13, 11, 28, 22, (200, 220, 255))
    c.frame(13, 11, 28, 22, (30, 80, 200), 2)
    c.frame(6, 19, 17, 28, (30, 150, 60), 2)
    c.frame(0, 0, SIZE, SIZE, (150, 150, 150))
    return c


def face():
    c = Canvas()
    c.disc(16, 16, 14, (250, 200, 40))        # face
    c.ring(16, 16, 14, 1.2, (150, 100, 0))    # outline
    c.disc(11, 12, 2.2, (40, 30, 20))         # eyes
    c.disc(21, 12, 2.2, (40, 30, 20))
    for x in range(9, 24):                    # smile
        y = 19 + int(round(3 * math.sin((x - 9) / 14 * math.pi)))
        c.fill(x, y, x + 1, y + 2, (150, 40, 30))
    return c


ICONS = {
    "camera/resources/icon.bmp": camera,
    "image/resources/icon.bmp": image,
    "collections/points/resources/icon.bmp": points,
    "collections/rectangles/resources/icon.bmp": rectangles,
    "main/resources/icon.bmp": face,
}

if __name__ == "__main__":
    root = Path(sys.argv[1] if len(sys.argv) > 1 else ".")
    for path, draw in ICONS.items():
        target = root / path
        target.parent.mkdir(parents=True, exist_ok=True)
        target.write_bytes(draw().bmp())
        print("wrote", target)
