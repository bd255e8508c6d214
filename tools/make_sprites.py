#!/usr/bin/env python3
"""Draws the interface sprites into assets/sprites/ (ui_*, blade_*, gate_*) from signed distance
shapes, so each edge is anti-aliased, and writes assets/sprites/nine_slice.txt with the border of
the stretchable ones (panels, buttons, bars). Plain Python (zlib), no packages:

    python3 tools/make_sprites.py [output_dir]
"""
import math
import os
import struct
import sys
import zlib

# ---------------------------------------------------------------- shapes: f(x, y) -> distance
# Coordinates are pixels from the sprite's centre, y down; negative distance is inside.


def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ring(cx, cy, r, w):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - w


def rbox(cx, cy, hw, hh, r):
    def f(x, y):
        qx = abs(x - cx) - hw + r
        qy = abs(y - cy) - hh + r
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r
    return f


def seg(ax, ay, bx, by, r):
    def f(x, y):
        px, py, ex, ey = x - ax, y - ay, bx - ax, by - ay
        h = max(0.0, min(1.0, (px * ex + py * ey) / (ex * ex + ey * ey)))
        return math.hypot(px - ex * h, py - ey * h) - r
    return f


def poly(points):
    def f(x, y):
        d = 1e9
        inside = False
        n = len(points)
        for i in range(n):
            ax, ay = points[i - 1]
            bx, by = points[i]
            ex, ey = bx - ax, by - ay
            wx, wy = x - ax, y - ay
            h = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            d = min(d, math.hypot(wx - ex * h, wy - ey * h))
            if (ay > y) != (by > y) and x < (bx - ax) * (y - ay) / (by - ay) + ax:
                inside = not inside
        return -d if inside else d
    return f


def star(cx, cy, points, outer, inner, start=-math.pi / 2):
    pts = []
    for i in range(points * 2):
        a = start + math.pi * i / points
        r = outer if i % 2 == 0 else inner
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return poly(pts)


def union(*fs):
    return lambda x, y: min(f(x, y) for f in fs)


def cut(a, b):
    return lambda x, y: max(a(x, y), -b(x, y))


def inter(a, b):
    return lambda x, y: max(a(x, y), b(x, y))


def offset(f, dx, dy):
    return lambda x, y: f(x - dx, y - dy)


# ---------------------------------------------------------------- drawing

def render(size, layers):
    """layers: (shape, (r, g, b, a)) painted in order; returns RGBA rows."""
    half = size / 2.0
    out = bytearray(size * size * 4)
    for j in range(size):
        y = j + 0.5 - half
        for i in range(size):
            x = i + 0.5 - half
            r = g = b = a = 0.0
            for shape, (cr, cg, cb, ca) in layers:
                cov = max(0.0, min(1.0, 0.5 - shape(x, y))) * ca / 255.0
                if cov <= 0.0:
                    continue
                # "over" compositing, straight alpha
                na = cov + a * (1.0 - cov)
                r = (cr * cov + r * a * (1.0 - cov)) / na
                g = (cg * cov + g * a * (1.0 - cov)) / na
                b = (cb * cov + b * a * (1.0 - cov)) / na
                a = na
            k = (j * size + i) * 4
            out[k:k + 4] = bytes((int(r + 0.5), int(g + 0.5), int(b + 0.5), int(a * 255.0 + 0.5)))
    return out


def write_png(path, size, rgba):
    raw = b"".join(b"\x00" + bytes(rgba[j * size * 4:(j + 1) * size * 4]) for j in range(size))

    def chunk(kind, data):
        c = struct.pack(">I", len(data)) + kind + data
        return c + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


# ---------------------------------------------------------------- the game's palette

WHITE = (255, 255, 255, 255)
SHADOW = (0, 0, 0, 70)
DARK = (30, 40, 60, 150)
BLUE = (60, 140, 255, 255)
GREEN = (70, 200, 90, 255)
RED = (235, 75, 70, 255)
YELLOW = (255, 205, 60, 255)
ORANGE = (255, 150, 50, 255)
CYAN = (80, 215, 255, 255)
GREY = (150, 155, 165, 255)
PURPLE = (160, 100, 240, 255)
# The boosts' own colours, chosen to stay apart for red-green and blue-yellow colour blindness too.
BOOST_RANGE = (26, 184, 158, 255)
BOOST_DUAL = (51, 128, 255, 255)
BOOST_SPREAD = (224, 107, 199, 255)


def round_button(colour, glyph, size=96):
    h = size / 2.0
    return [(circle(0, 3, h - 4), SHADOW), (circle(0, 0, h - 5), colour), (ring(0, 0, h - 9, 2.0), (255, 255, 255, 90)),
            (glyph, WHITE)]


def regular(n, radius, start, dy=0.0):
    return [(radius * math.cos(start + 2 * math.pi * k / n), dy + radius * math.sin(start + 2 * math.pi * k / n))
            for k in range(n)]


def rounded(points, r):
    shape = poly(points)
    return lambda x, y: shape(x, y) - r


def tile_shape(shape, h, dy):
    """The outline of a boost's tile: each boost kind has its own, so that gates and their icons are
    told apart by shape as well as by colour and glyph (square, pentagon, circle, hexagon, fan)."""
    if shape == "square":
        return rbox(0, dy, h - 4, h - 6, 18)
    if shape == "circle":
        return circle(0, dy, h - 5)
    if shape == "pentagon":
        return rounded(regular(5, h - 9, -math.pi / 2, dy + 3), 5)
    if shape == "hexagon":
        return rounded(regular(6, h - 8, 0.0, dy), 5)
    # fan: wide at the top, narrow at the bottom
    return rounded([(-h + 9, dy - h + 12), (h - 9, dy - h + 12), (h * 0.42, dy + h - 11), (-h * 0.42, dy + h - 11)], 6)


def tile(colour, glyph, size=96, shape="square"):
    h = size / 2.0
    body = tile_shape(shape, h, 0)
    return [(tile_shape(shape, h, 4), SHADOW), (body, colour),
            (inter(body, rbox(0, -h * 0.35, h - 12, h * 0.22, 10)), (255, 255, 255, 45)), (glyph, WHITE)]


def speaker():
    return union(rbox(-16, 0, 7, 9, 2), poly([(-14, -9), (2, -22), (2, 22), (-14, 9)]))


def waves():
    arc = lambda r: inter(ring(2, 0, r, 2.6), poly([(6, -40), (40, -40), (40, 40), (6, 40)]))
    return union(arc(12), arc(22))


def slash():
    return seg(-24, -24, 24, 24, 4.5)


def phone():
    return cut(rbox(0, 0, 11, 19, 4), rbox(0, -1, 7, 13, 1))


def buzz():
    return union(seg(-20, -10, -20, 10, 2.5), seg(-27, -6, -27, 6, 2.5), seg(20, -10, 20, 10, 2.5),
                 seg(27, -6, 27, 6, 2.5))


def gear():
    teeth = union(*[
        (lambda a: (lambda x, y: rbox(0, 0, 6, 24, 2)(x * math.cos(a) + y * math.sin(a),
                                                       -x * math.sin(a) + y * math.cos(a))))(k * math.pi / 4)
        for k in range(4)])
    return cut(union(circle(0, 0, 17), teeth), circle(0, 0, 7))


def blade(kind, cx=0.0, cy=0.0, s=1.0):
    """The four blade pictures: throwing star, three-point, six-point and crescent."""
    if kind == 0:
        return cut(star(cx, cy, 4, 46 * s, 14 * s, -math.pi / 4), circle(cx, cy, 6 * s))
    if kind == 1:
        return cut(star(cx, cy, 3, 48 * s, 16 * s), circle(cx, cy, 7 * s))
    if kind == 2:
        return cut(star(cx, cy, 6, 46 * s, 24 * s), circle(cx, cy, 8 * s))
    return cut(circle(cx, cy, 44 * s), circle(cx + 16 * s, cy - 14 * s, 40 * s))


def sword():
    return union(poly([(-4, 18), (-4, -26), (0, -34), (4, -26), (4, 18)]), seg(-14, 16, 14, 16, 3.5),
                 seg(0, 18, 0, 30, 3.5))


def gem(cx=0.0, cy=0.0, s=1.0):
    return poly([(cx, cy + 30 * s), (cx + 30 * s, cy - 6 * s), (cx + 18 * s, cy - 24 * s), (cx - 18 * s, cy - 24 * s),
                 (cx - 30 * s, cy - 6 * s)])


def arrows_out():
    up = poly([(0, -32), (16, -14), (6, -14), (6, 4), (-6, 4), (-6, -14), (-16, -14)])
    return union(up, seg(-18, 20, 18, 20, 3.5), seg(-18, 28, 18, 28, 3.5))


def sprites():
    s = {}
    # Buttons of the HUD and menus.
    s["ui_pause"] = (96, round_button(DARK, union(rbox(-9, 0, 5, 17, 2), rbox(9, 0, 5, 17, 2))))
    s["ui_exit"] = (96, round_button(DARK, union(poly([(-22, 0), (-6, -16), (-6, -6), (16, -6), (16, 6), (-6, 6),
                                                        (-6, 16)]),
                                                  seg(20, -18, 20, 18, 3.5))))
    s["ui_settings"] = (96, round_button(DARK, gear()))
    s["ui_play"] = (96, round_button(GREEN, poly([(-12, -20), (22, 0), (-12, 20)])))
    s["ui_close"] = (96, round_button(RED, union(seg(-14, -14, 14, 14, 5), seg(-14, 14, 14, -14, 5))))
    s["ui_info"] = (96, round_button(BLUE, union(circle(0, -17, 5.5), rbox(0, 7, 5, 15, 2))))
    s["ui_audio_on"] = (96, round_button(GREEN, union(speaker(), waves())))
    s["ui_audio_off"] = (96, round_button(GREY, union(speaker(), slash())))
    s["ui_haptics_on"] = (96, round_button(GREEN, union(phone(), buzz())))
    s["ui_haptics_off"] = (96, round_button(GREY, union(phone(), slash())))
    # The diamond counter's gem: facets in lighter and darker cyan.
    s["ui_diamond"] = (96, [(gem(0, 4, 1.35), (0, 0, 0, 60)), (gem(0, 0, 1.35), CYAN),
                            (poly([(-40, -8), (40, -8), (24, -32), (-24, -32)]), (190, 245, 255, 255)),
                            (poly([(0, 40), (-14, -8), (14, -8)]), (40, 170, 230, 255))])
    s["ui_level_badge"] = (96, [(circle(0, 3, 44), SHADOW), (circle(0, 0, 43), ORANGE),
                                (ring(0, 0, 36, 3), (255, 255, 255, 200))])
    # Stretchable pieces (nine slices).
    s["ui_progress_back"] = (64, [(rbox(0, 0, 30, 22, 16), (20, 30, 50, 120))])
    s["ui_progress_fill"] = (64, [(rbox(0, 0, 30, 22, 16), YELLOW), (rbox(0, -8, 26, 6, 5), (255, 240, 170, 255))])
    s["ui_panel"] = (128, [(rbox(0, 4, 62, 60, 30), (0, 0, 0, 80)), (rbox(0, 0, 62, 60, 30), (250, 250, 255, 255)),
                           (rbox(0, 0, 56, 54, 25), (235, 242, 255, 255))])
    s["ui_button"] = (96, [(rbox(0, 5, 46, 42, 22), (20, 70, 170, 255)), (rbox(0, 0, 46, 42, 22), BLUE),
                           (rbox(0, -16, 38, 12, 10), (255, 255, 255, 50))])
    s["ui_button_play"] = (96, [(rbox(0, 5, 46, 42, 22), (30, 130, 50, 255)), (rbox(0, 0, 46, 42, 22), GREEN),
                                (rbox(0, -16, 38, 12, 10), (255, 255, 255, 60))])
    s["ui_upgrade_on"] = (96, [(rbox(0, 4, 46, 43, 20), (170, 90, 10, 255)), (rbox(0, 0, 46, 43, 20), ORANGE),
                               (rbox(0, -14, 38, 18, 12), (255, 255, 255, 45))])
    s["ui_upgrade_off"] = (96, [(rbox(0, 4, 46, 43, 20), (70, 75, 85, 255)), (rbox(0, 0, 46, 43, 20), GREY)])
    # The upgrade pictures.
    s["ui_upgrade_damage"] = (96, [(circle(0, 0, 44), RED), (sword(), WHITE)])
    # Each boost kind wears one colour and one icon everywhere: gates, tutorial and upgrade cards.
    s["ui_upgrade_range"] = (96, [(circle(0, 0, 44), BOOST_RANGE), (arrows_out(), WHITE)])
    s["ui_upgrade_income"] = (96, [(circle(0, 0, 44), YELLOW), (gem(0, 2, 1.0), WHITE)])
    # Menus and the finish view.
    s["ui_logo"] = (192, [(ring(0, 0, 84, 7), CYAN), (blade(0, 0, 0, 1.45), WHITE),
                          (seg(-58, 58, -92, 92, 4), ORANGE)])
    s["ui_halo"] = (192, [
        ((lambda a: (lambda x, y: max(abs(x * math.sin(a) - y * math.cos(a)) - 0.16 * math.hypot(x, y) - 1,
                                       -(x * math.cos(a) + y * math.sin(a)), math.hypot(x, y) - 94)))(k * math.pi / 6),
         (255, 235, 150, 120)) for k in range(12)] + [(circle(0, 0, 60), (255, 240, 170, 90)),
                                                      (circle(0, 0, 42), (255, 245, 200, 120))])
    s["ui_tutorial_hand"] = (128, [(union(rbox(6, 28, 26, 28, 14), rbox(-8, -18, 9, 34, 9), rbox(12, -2, 8, 18, 8),
                                          rbox(28, 4, 8, 16, 8), seg(-26, 18, -14, 34, 7)), (40, 40, 50, 255)),
                                   (union(rbox(6, 28, 22, 24, 12), rbox(-8, -18, 5, 30, 5), rbox(12, -2, 4, 14, 4),
                                          rbox(28, 4, 4, 12, 4), seg(-26, 18, -14, 34, 3)), WHITE)])
    for k in range(4):
        s["blade_%d" % k] = (128, [(blade(k, 0, 3, 1.25), (0, 0, 0, 60)), (blade(k, 0, 0, 1.25), (70, 80, 100, 255))])
        s["blade_%d_overlay" % k] = (128, [(blade(k, 0, 0, 1.25), (210, 225, 245, 255)),
                                           (inter(blade(k, 0, 0, 1.25), circle(-20, -20, 40)), (255, 255, 255, 255))])
    # The gate pictures: a coloured tile of the boost's own shape with the boost's glyph.
    s["gate_damage"] = (96, tile(RED, sword(), shape="square"))
    s["gate_range"] = (96, tile(BOOST_RANGE, arrows_out(), shape="pentagon"))
    s["gate_income"] = (96, tile(YELLOW, gem(0, 2, 0.85), shape="circle"))
    s["gate_dual_shot"] = (96, tile(BOOST_DUAL, union(blade(0, -15, 0, 0.34), blade(0, 15, 0, 0.34)), shape="hexagon"))
    s["gate_spread_shot"] = (96, tile(BOOST_SPREAD, union(blade(0, -20, -6, 0.28), blade(0, 0, -14, 0.28),
                                                    blade(0, 20, -6, 0.28)), shape="fan"))
    return s


NINE_SLICE = {"ui_progress_back": 20, "ui_progress_fill": 20, "ui_panel": 40, "ui_button": 30,
              "ui_button_play": 30, "ui_upgrade_on": 28, "ui_upgrade_off": 28}


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "assets", "sprites")
    os.makedirs(out, exist_ok=True)
    for name, (size, layers) in sorted(sprites().items()):
        write_png(os.path.join(out, name + ".png"), size, render(size, layers))
    with open(os.path.join(out, "nine_slice.txt"), "w") as f:
        f.write("# Sprites drawn in nine slices: name and border in pixels (corners keep their shape).\n")
        for name, border in sorted(NINE_SLICE.items()):
            f.write("%s %d\n" % (name, border))


if __name__ == "__main__":
    main()
