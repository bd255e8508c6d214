#!/usr/bin/env python3
"""Prints what the web build costs over the wire: each file's raw, gzip (level 9) and brotli
(quality 11) size, and the first load (page, script, wasm and data, each compressed as the server
sends it: brotli). With --budget N it exits 1 when the first load is over N bytes.

    python3 web/sizes.py [BUILD_DIR] [--budget N]
"""
import gzip
import os
import subprocess
import sys

FIRST_LOAD = ["tetherblade.html", "tetherblade.js", "tetherblade.wasm", "tetherblade.data"]
ALSO = ["manifest.webmanifest", "sw.js", "icon-192.png", "icon-512.png", "campaign-levels.json"]


def sizes(path):
    with open(path, "rb") as f:
        data = f.read()
    brotli = subprocess.run(["brotli", "-q", "11", "-c", path], check=True, capture_output=True).stdout
    return len(data), len(gzip.compress(data, 9, mtime=0)), len(brotli)


def main():
    args = sys.argv[1:]
    budget = None
    if "--budget" in args:
        at = args.index("--budget")
        budget = int(args[at + 1])
        del args[at:at + 2]
    build = args[0] if args else "build/web"
    print("%-22s %10s %10s %10s" % ("file", "raw", "gzip", "brotli"))
    total = [0, 0, 0]
    for name in FIRST_LOAD + ALSO:
        path = os.path.join(build, name)
        if not os.path.exists(path):
            print("%-22s %10s" % (name, "missing"))
            if name in FIRST_LOAD:
                return 2
            continue
        row = sizes(path)
        print("%-22s %10d %10d %10d" % ((name,) + row))
        if name in FIRST_LOAD:
            total = [t + r for t, r in zip(total, row)]
    print("%-22s %10d %10d %10d" % (("first load",) + tuple(total)))
    # Glyph packs and the other languages' string tables: fetched only when their language is
    # chosen, never in the first load.
    later = [n for n in os.listdir(build) if (n.startswith("glyphs-") and n.endswith(".glyphs")) or
             (n.startswith("strings-") and n.endswith(".json"))]
    for name in sorted(later):
        print("%-22s %10d %10d %10d  (when its language is chosen)" % ((name,) + sizes(os.path.join(build, name))))
    if budget is not None and total[2] > budget:
        print("sizes: the first load is %d bytes over the wire, over the budget of %d" % (total[2], budget))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
