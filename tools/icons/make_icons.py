#!/usr/bin/env python3
"""Draws the game's icon: a scalable SVG and PNGs at the hicolor theme's usual sizes.

Python's standard library only. The shapes are described once, in a 0..1 square (y down), and
both the SVG and the rasteriser (4 x 4 samples a pixel) draw from that list. Usage:
    tools/icons/make_icons.py [OUTPUT_DIR]   write them (default: packaging/icons)
    tools/icons/make_icons.py --check        exit 1 when the committed files differ from these
"""
import os
import struct
import sys
import zlib

APP_ID = "org.citybus.Citybus"
SIZES = (16, 24, 32, 48, 64, 128, 256)

# (kind, colour, geometry): "rect" x0 y0 x1 y1 radius; "circle" cx cy r.
SHAPES = [
    ("rect", "#2b5d8a", (0.03, 0.03, 0.97, 0.97, 0.20)),  # tile
    ("rect", "#f2b632", (0.11, 0.22, 0.89, 0.76, 0.09)),  # body
    ("rect", "#cfe8f7", (0.17, 0.30, 0.36, 0.49, 0.03)),  # windows
    ("rect", "#cfe8f7", (0.405, 0.30, 0.595, 0.49, 0.03)),
    ("rect", "#cfe8f7", (0.64, 0.30, 0.83, 0.49, 0.03)),
    ("rect", "#d9822b", (0.11, 0.56, 0.89, 0.61, 0.0)),   # stripe
    ("circle", "#222222", (0.30, 0.76, 0.095)),           # wheels
    ("circle", "#222222", (0.70, 0.76, 0.095)),
    ("circle", "#9a9a9a", (0.30, 0.76, 0.04)),
    ("circle", "#9a9a9a", (0.70, 0.76, 0.04)),
]


def rgb(colour):
    return tuple(int(colour[i:i + 2], 16) for i in (1, 3, 5))


def inside(kind, g, x, y):
    if kind == "circle":
        cx, cy, r = g
        return (x - cx) ** 2 + (y - cy) ** 2 <= r * r
    x0, y0, x1, y1, r = g
    if not (x0 <= x <= x1 and y0 <= y <= y1):
        return False
    # Distance into the nearest corner's square, measured from that corner's circle centre.
    dx = max(x0 + r - x, 0.0, x - (x1 - r))
    dy = max(y0 + r - y, 0.0, y - (y1 - r))
    return dx * dx + dy * dy <= r * r


def raster(size, samples=4):
    shapes = [(kind, rgb(colour), g) for kind, colour, g in SHAPES]
    rows = []
    n = samples * samples
    for py in range(size):
        row = bytearray([0])  # filter type 0 for this scanline
        for px in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(samples):
                y = (py + (sy + 0.5) / samples) / size
                for sx in range(samples):
                    x = (px + (sx + 0.5) / samples) / size
                    for kind, colour, g in reversed(shapes):  # topmost first
                        if inside(kind, g, x, y):
                            acc[0] += colour[0]
                            acc[1] += colour[1]
                            acc[2] += colour[2]
                            acc[3] += 1
                            break
            if acc[3]:
                row += bytes((acc[0] // acc[3], acc[1] // acc[3], acc[2] // acc[3], 255 * acc[3] // n))
            else:
                row += b"\0\0\0\0"
        rows.append(bytes(row))
    return b"".join(rows)


def png(size):
    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raster(size), 9)) +
            chunk(b"IEND", b""))


def svg():
    out = ['<?xml version="1.0" encoding="UTF-8"?>',
           '<svg xmlns="http://www.w3.org/2000/svg" width="256" height="256" viewBox="0 0 1 1">']
    for kind, colour, g in SHAPES:
        if kind == "circle":
            out.append('  <circle cx="%g" cy="%g" r="%g" fill="%s"/>' % (g[0], g[1], g[2], colour))
        else:
            x0, y0, x1, y1, r = g
            out.append('  <rect x="%g" y="%g" width="%g" height="%g" rx="%g" fill="%s"/>' %
                       (x0, y0, round(x1 - x0, 6), round(y1 - y0, 6), r, colour))
    out.append("</svg>")
    return "\n".join(out) + "\n"


def files():
    yield os.path.join("scalable", "apps", APP_ID + ".svg"), svg().encode()
    for size in SIZES:
        yield os.path.join("%dx%d" % (size, size), "apps", APP_ID + ".png"), png(size)


def main():
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    check = sys.argv[1:] == ["--check"]
    out = sys.argv[1] if len(sys.argv) > 1 and not check else os.path.join(root, "packaging", "icons")
    stale = []
    for name, data in files():
        path = os.path.join(out, name)
        if check:
            try:
                with open(path, "rb") as f:
                    same = f.read() == data
            except OSError:
                same = False
            if not same:
                stale.append(path)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "wb") as f:
            f.write(data)
    for path in stale:
        print("%s differs from what tools/icons/make_icons.py draws: run it and commit the result" % path)
    return 1 if stale else 0


if __name__ == "__main__":
    sys.exit(main())
