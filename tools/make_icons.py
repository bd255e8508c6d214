#!/usr/bin/env python3
"""Draws the web app's home-screen icons, web/icons/icon-192.png and icon-512.png: the game's logo
(tools/make_logo.py) on the page's dark background, inside the central circle that launchers keep
when they mask an icon. Plain Python (zlib):

    python3 tools/make_icons.py [output-directory]
"""
import os
import sys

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


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join("web", "icons")
    os.makedirs(out, exist_ok=True)
    for size in (192, 512):
        rows = [[pixel(size, x, y) for x in range(size)] for y in range(size)]
        with open(os.path.join(out, "icon-%d.png" % size), "wb") as f:
            f.write(make_logo.png(size, size, rows))


if __name__ == "__main__":
    main()
