#!/usr/bin/env python3
"""Draws the boot scene's logo, assets/sprites/logo.png: a crescent blade inside a ring with its
tether trailing to the lower left. Plain Python (zlib), so anyone can regenerate it:

    python3 tools/make_logo.py [output.png]
"""
import math
import struct
import sys
import zlib

SIZE = 256
SAMPLES = 4  # per axis, for smooth edges

RING = (120, 220, 255)
BLADE = (255, 255, 255)
TETHER = (255, 170, 60)


def inside_ring(x, y):
    r = math.hypot(x, y)
    return 104.0 <= r <= 118.0


def inside_blade(x, y):
    # A crescent: a disc with an offset disc taken out, tilted like a thrown blade.
    return math.hypot(x, y) <= 78.0 and math.hypot(x - 30.0, y + 24.0) > 66.0


def inside_tether(x, y):
    # A short thick segment from the blade's centre toward the lower left of the ring.
    ax, ay, bx, by = -10.0, 10.0, -76.0, 76.0
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)) <= 7.0


def pixel(px, py):
    cover = {"ring": 0, "blade": 0, "tether": 0}
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            x = px + (sx + 0.5) / SAMPLES - SIZE / 2
            y = py + (sy + 0.5) / SAMPLES - SIZE / 2
            if inside_blade(x, y):
                cover["blade"] += 1
            elif inside_tether(x, y):
                cover["tether"] += 1
            elif inside_ring(x, y):
                cover["ring"] += 1
    total = sum(cover.values())
    if total == 0:
        return (0, 0, 0, 0)
    colours = {"ring": RING, "blade": BLADE, "tether": TETHER}
    rgb = [sum(colours[k][i] * n for k, n in cover.items()) // total for i in range(3)]
    return (rgb[0], rgb[1], rgb[2], 255 * total // (SAMPLES * SAMPLES))


def png(width, height, rows):
    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in rows)
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "assets/sprites/logo.png"
    rows = [[pixel(x, y) for x in range(SIZE)] for y in range(SIZE)]
    with open(out, "wb") as f:
        f.write(png(SIZE, SIZE, rows))


if __name__ == "__main__":
    main()
