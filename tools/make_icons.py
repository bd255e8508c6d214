#!/usr/bin/env python3
"""Draws the web app's home-screen icons, web/icons/icon-192.png and icon-512.png: the game's logo
(tools/make_logo.py) on the page's dark background, inside the central circle that launchers keep
when they mask an icon. With --desktop, the desktop's icons instead: the logo sprite's own drawing
on a clear background at the sizes desktops look for, packaging/icons/tetherblade-N.png. Plain
Python (zlib):

    python3 tools/make_icons.py [output-directory]
    python3 tools/make_icons.py --desktop [output-directory]
"""
import os
import struct
import sys
import zlib

import make_logo

BACKGROUND = (16, 24, 32)  # the page's theme colour, #101820
SAMPLES = 3  # per axis
LOGO_RADIUS = 118.0  # the logo's outer ring, in its own units
SAFE = 0.38  # the logo's radius as a share of the icon's side (masks keep a circle of 0.4)


def pixel(size, px, py):
    scale = SAFE * size / LOGO_RADIUS
    cover = {"ring": 0, "blade": 0, "tether": 0}
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = (px + (sx + 0.5) / SAMPLES - size / 2) / scale
            y = (py + (sy + 0.5) / SAMPLES - size / 2) / scale
            if make_logo.inside_blade(x, y):
                cover["blade"] += 1
            elif make_logo.inside_tether(x, y):
                cover["tether"] += 1
            elif make_logo.inside_ring(x, y):
                cover["ring"] += 1
    colours = {"ring": make_logo.RING, "blade": make_logo.BLADE, "tether": make_logo.TETHER}
    n = SAMPLES * SAMPLES
    background = n - sum(cover.values())
    rgb = [(BACKGROUND[i] * background + sum(colours[k][i] * c for k, c in cover.items())) // n for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], 255)


DESKTOP_SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def desktop_pixel(size, px, py):
    # The logo sprite's drawing (make_logo.pixel) at another size: its 256 units over the icon's side.
    samples = 4 if size <= 128 else 2
    scale = size / make_logo.SIZE
    cover = {"ring": 0, "blade": 0, "tether": 0}
    for sy in range(samples):
        for sx in range(samples):
            x = (px + (sx + 0.5) / samples) / scale - make_logo.SIZE / 2
            y = (py + (sy + 0.5) / samples) / scale - make_logo.SIZE / 2
            if make_logo.inside_blade(x, y):
                cover["blade"] += 1
            elif make_logo.inside_tether(x, y):
                cover["tether"] += 1
            elif make_logo.inside_ring(x, y):
                cover["ring"] += 1
    total = sum(cover.values())
    if total == 0:
        return (0, 0, 0, 0)
    colours = {"ring": make_logo.RING, "blade": make_logo.BLADE, "tether": make_logo.TETHER}
    rgb = [sum(colours[k][i] * n for k, n in cover.items()) // total for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], 255 * total // (samples * samples))


def desktop(out):
    os.makedirs(out, exist_ok=True)
    for size in DESKTOP_SIZES:
        rows = [[desktop_pixel(size, x, y) for x in range(size)] for y in range(size)]
        with open(os.path.join(out, "tetherblade-%d.png" % size), "wb") as f:
            f.write(make_logo.png(size, size, rows))


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else (b if pb <= pc else c)


def opaque_png(width, height, rows):
    # The home-screen icons are opaque: a palette when they have no more than 256 colours, else RGB
    # with whichever one row filter compresses smallest (no alpha channel either way); a first
    # visit fetches the small icon, so its bytes count.
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    colours = sorted({p[:3] for row in rows for p in row})
    palette = None
    if len(colours) <= 256:  # few colours (the logo's three and their blends): one byte a pixel
        index = {c: i for i, c in enumerate(colours)}
        palette = b"".join(bytes(c) for c in colours)
        bpp = 1
        lines = [bytes(index[p[:3]] for p in row) for row in rows]
    else:
        bpp = 3
        lines = [bytes(c for p in row for c in p[:3]) for row in rows]

    def filtered(kind):
        raw = bytearray()
        prior = bytes(width * bpp)
        for line in lines:
            out = bytearray(len(line))
            for i, x in enumerate(line):
                a = line[i - bpp] if i >= bpp else 0
                b = prior[i]
                c = prior[i - bpp] if i >= bpp else 0
                predictor = (0, a, b, (a + b) // 2, paeth(a, b, c))[kind]
                out[i] = (x - predictor) & 0xFF
            raw += bytes([kind]) + out
            prior = line
        return zlib.compress(bytes(raw), 9)

    data = min((filtered(kind) for kind in ((0,) if palette else range(5))), key=len)
    header = struct.pack(">IIBBBBB", width, height, 8, 3 if palette else 2, 0, 0, 0)
    body = chunk(b"IHDR", header) + (chunk(b"PLTE", palette) if palette else b"")
    return b"\x89PNG\r\n\x1a\n" + body + chunk(b"IDAT", data) + chunk(b"IEND", b"")


def main():
    if len(sys.argv) > 1 and sys.argv[1] == "--desktop":
        desktop(sys.argv[2] if len(sys.argv) > 2 else os.path.join("packaging", "icons"))
        return
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("web", "icons")
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        rows = [[pixel(size, x, y) for x in range(size)] for y in range(size)]
        with open(os.path.join(out, "icon-%d.png" % size), "wb") as f:
            f.write(opaque_png(size, size, rows))


if __name__ == "__main__":
    main()
