#!/usr/bin/env python3
"""Packages the linked web build in place (build/web): the manifest and icons beside the page, the
glyph packs of the languages whose letters the first load leaves out and the string tables of the
languages other than English (strings-LANGUAGE.json; each fetched when its language is chosen), the
service worker stamped with this build's name and file list, and a gzip and a brotli copy next to
every file a server sends compressed. Run by the build after each link:

    python3 web/package.py BUILD_DIR
"""
import gzip
import hashlib
import json
import os
import shutil
import subprocess
import sys

import stage_json

WEB = os.path.dirname(os.path.abspath(__file__))
GAME = ["tetherblade.html", "tetherblade.js", "tetherblade.wasm", "tetherblade.data"]
ICONS = ["icon-192.png", "icon-512.png"]
# The campaign's generated levels, fetched by the page after its first frame (not in the first load).
CAMPAIGN = "campaign-levels.json"
CAMPAIGN_DIR = os.path.join(os.path.dirname(WEB), "assets", "levels", "campaign")
# The string tables; English is in the first load (the fallback of every other table).
STRINGS_DIR = os.path.join(os.path.dirname(WEB), "assets", "strings")
FIRST_LOAD_STRINGS = ["en.json", "languages.json"]
# The page's telemetry client, fetched only by a page that has a collector (not in the first load).
TELEMETRY = "telemetry.js"
COMPRESSED = GAME + ["sw.js", "manifest.webmanifest", CAMPAIGN, TELEMETRY]


def glyph_packs(build):
    """The glyph packs the build baked (package/glyphs-*.glyphs), by file name."""
    folder = os.path.join(build, "package")
    if not os.path.isdir(folder):
        return []
    return sorted(n for n in os.listdir(folder) if n.startswith("glyphs-") and n.endswith(".glyphs"))


def string_tables():
    """The tables fetched when their language is chosen: (source path, name beside the page)."""
    return [(os.path.join(STRINGS_DIR, n), "strings-" + n) for n in sorted(os.listdir(STRINGS_DIR))
            if n.endswith(".json") and n not in FIRST_LOAD_STRINGS]


def copy_if_changed(source, target):
    with open(source, "rb") as f:
        write_if_changed(target, f.read())


def write_if_changed(target, data):
    # Unchanged files keep their time, so their compressed copies are not made again.
    if os.path.exists(target):
        with open(target, "rb") as f:
            if f.read() == data:
                return
    with open(target, "wb") as f:
        f.write(data)


def compress(path):
    # Byte for byte the same output for the same input (no time stamp, no name in the gzip header).
    if not os.path.exists(path + ".br") or os.path.getmtime(path + ".br") < os.path.getmtime(path):
        subprocess.run(["brotli", "-q", "11", "-f", "-o", path + ".br", path], check=True)
    if not os.path.exists(path + ".gz") or os.path.getmtime(path + ".gz") < os.path.getmtime(path):
        with open(path, "rb") as f:
            data = f.read()
        with open(path + ".gz", "wb") as out:
            with gzip.GzipFile(filename="", mode="wb", compresslevel=9, fileobj=out, mtime=0) as z:
                z.write(data)


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: package.py BUILD_DIR")
    build = sys.argv[1]
    if shutil.which("brotli") is None:
        sys.exit("package: needs the brotli command (Debian package brotli)")
    copy_if_changed(os.path.join(WEB, "manifest.webmanifest"), os.path.join(build, "manifest.webmanifest"))
    copy_if_changed(os.path.join(WEB, TELEMETRY), os.path.join(build, TELEMETRY))
    for icon in ICONS:
        copy_if_changed(os.path.join(WEB, "icons", icon), os.path.join(build, icon))
    packs = glyph_packs(build)
    for pack in packs:
        copy_if_changed(os.path.join(build, "package", pack), os.path.join(build, pack))
    tables = string_tables()
    for source, name in tables:
        with open(source, encoding="utf-8") as f:
            write_if_changed(os.path.join(build, name), stage_json.strip(f.read()).encode("utf-8"))
    later = packs + [name for _, name in tables]

    # Every level file's text by its name, in one file.
    levels = {}
    if os.path.isdir(CAMPAIGN_DIR):
        for name in sorted(os.listdir(CAMPAIGN_DIR)):
            if name.endswith(".json"):
                with open(os.path.join(CAMPAIGN_DIR, name), encoding="utf-8") as f:
                    levels[name] = f.read()
    write_if_changed(os.path.join(build, CAMPAIGN), json.dumps(levels, sort_keys=True).encode("utf-8"))

    # Not in the worker's install list: the page fetches it through the worker, which keeps it then.
    files = GAME + ["manifest.webmanifest"] + ICONS
    digest = hashlib.sha256()
    for name in files:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    with open(os.path.join(WEB, "sw.js"), encoding="utf-8") as f:
        worker = f.read()
    # The install icon a browser fetches itself when the game is installed is not part of what a
    # first visit downloads, nor needed to play offline: the worker leaves it out.
    offline = [n for n in files if n != "icon-512.png"]
    worker = worker.replace("@FILES@", "[" + ", ".join('"%s"' % n for n in offline) + "]")
    # The packs, tables and the telemetry client are not fetched at install (they are not part of
    # the first visit) but are named in the build's stamp, so a changed one comes with a new worker
    # and cache.
    for name in later + [TELEMETRY]:
        with open(os.path.join(build, name), "rb") as f:
            digest.update(name.encode() + b"\0" + f.read())
    worker = worker.replace("@BUILD@", digest.hexdigest()[:16])
    write_if_changed(os.path.join(build, "sw.js"), worker.encode("utf-8"))

    for name in COMPRESSED + later:
        compress(os.path.join(build, name))


if __name__ == "__main__":
    main()
