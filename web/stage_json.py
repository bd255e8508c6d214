#!/usr/bin/env python3
"""Stages authored JSON files for the web download without their comments and the whitespace
between tokens: every string and number keeps its exact text, so the game reads the same values
(checked here: each staged file must parse to what its source parses to). The data package's
brotli then has about a third less to carry, and the page less text to parse at start-up.

    python3 web/stage_json.py ASSETS_DIR OUT_DIR PATH ...

Each PATH, relative to ASSETS_DIR, is a file or a folder (every .json file under it), staged at
the same place under OUT_DIR. A file that is not valid JSON with comments stops the build.
"""
import json
import os
import sys


def strip(text, blank=False):
    """text without comments and, unless blank, without whitespace outside strings; with blank
    each comment becomes a space and the rest stays as written."""
    out, at, n = [], 0, len(text)
    while at < n:
        c = text[at]
        if c == '"':
            end = at + 1
            while end < n and text[end] != '"':
                end += 2 if text[end] == "\\" else 1
            out.append(text[at:end + 1])
            at = end + 1
        elif text.startswith("//", at) or text.startswith("/*", at):
            end = text.find("\n", at) if text[at + 1] == "/" else text.find("*/", at + 2)
            if end < 0 and text[at + 1] == "*":
                raise ValueError("a comment that never ends")
            at = n if end < 0 else end + (2 if text[at + 1] == "*" else 0)
            if blank:
                out.append(" ")
        elif c in " \t\r\n" and not blank:
            at += 1
        else:
            out.append(c)
            at += 1
    return "".join(out)


def stage(source, target):
    with open(source, encoding="utf-8") as f:
        text = f.read()
    small = strip(text)
    if json.loads(small) != json.loads(strip(text, blank=True)):
        raise ValueError("the staged copy reads differently")
    data = small.encode("utf-8")
    os.makedirs(os.path.dirname(target), exist_ok=True)
    if os.path.exists(target):
        with open(target, "rb") as f:
            if f.read() == data:
                return  # unchanged files keep their time
    with open(target, "wb") as f:
        f.write(data)


def main():
    if len(sys.argv) < 4:
        sys.exit("usage: stage_json.py ASSETS_DIR OUT_DIR PATH ...")
    assets, out = sys.argv[1], sys.argv[2]
    for rel in sys.argv[3:]:
        source = os.path.join(assets, rel)
        files = [source]
        if os.path.isdir(source):
            files = [os.path.join(folder, f) for folder, _, names in os.walk(source) for f in sorted(names)
                     if f.endswith(".json")]
        for path in files:
            try:
                stage(path, os.path.join(out, os.path.relpath(path, assets)))
            except ValueError as e:
                sys.exit("stage_json: %s: %s" % (path, e))


if __name__ == "__main__":
    main()
