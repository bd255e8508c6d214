#!/usr/bin/env python3
"""Writes NOTICES.txt: the licence notices of everything the game links or ships, taken word for
word from the copyright files of the Debian packages they come from (/usr/share/doc/PACKAGE/
copyright). Run again when a dependency changes:

    python3 tools/make_notices.py [NOTICES.txt]
"""
import os
import sys

# (what the game takes from it, the Debian package whose copyright file holds its notice)
SOURCES = [
    ("SDL2: window, events, touch, game-controller rumble (linked)", "libsdl2-2.0-0"),
    ("OpenAL Soft: audio (linked)", "libopenal1"),
    ("SQLite: the desktop's key-value store (linked)", "libsqlite3-0"),
    ("nlohmann-json: JSON parsing (compiled in)", "nlohmann-json3-dev"),
    ("GLM: mathematics (compiled in)", "libglm-dev"),
    ("stb (stb_image, stb_truetype, stb_image_write): images and fonts (compiled in)", "libstb-dev"),
    ("DejaVu fonts: DejaVu Sans Bold (shipped in assets/fonts)", "fonts-dejavu-core"),
    ("Noto Sans CJK: Japanese, Korean and Chinese letters (baked into the glyph packs)", "fonts-noto-cjk"),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else "NOTICES.txt"
    parts = ["Tetherblade links or ships the following third-party software. Each notice below is\n"
             "the copyright file of the Debian package it was built from.\n"]
    for what, package in SOURCES:
        path = os.path.join("/usr/share/doc", package, "copyright")
        try:
            with open(path, encoding="utf-8") as f:
                text = f.read()
        except OSError as e:
            sys.exit("make_notices: %s: %s (is %s installed?)" % (path, e.strerror, package))
        rule = "=" * 100
        parts.append("%s\n%s\nDebian package: %s\n%s\n\n%s" % (rule, what, package, rule, text.rstrip() + "\n"))
    with open(out, "w", encoding="utf-8") as f:
        f.write("\n".join(parts))


if __name__ == "__main__":
    main()
