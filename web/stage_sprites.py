#!/usr/bin/env python3
"""Stages the sprite folder for the web download: every PNG re-written with its pixels stored
uncompressed (deflate level 0, same pixels, same chunks otherwise), every other file copied. The
server compresses the whole data package with brotli, which packs raw pixels across all sprites far
tighter than each PNG's own deflate does (about 75 KB down to 48 KB over the wire).

    python3 web/stage_sprites.py SPRITES_DIR OUT_DIR
"""
import os
import shutil
import struct
import sys
import zlib


def chunk(tag, data):
    return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)


def stored_png(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        return data
    out, pixels, at, written = [data[:8]], b"", 8, False
    while at + 8 <= len(data):
        length, tag = struct.unpack(">I", data[at:at + 4])[0], data[at + 4:at + 8]
        body = data[at + 8:at + 8 + length]
        at += 12 + length
        if tag == b"IDAT":
            pixels += body
            continue
        if pixels and not written:
            out.append(chunk(b"IDAT", zlib.compress(zlib.decompress(pixels), 0)))
            written = True
        out.append(chunk(tag, body))
    return b"".join(out)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: stage_sprites.py SPRITES_DIR OUT_DIR")
    source, target = sys.argv[1], sys.argv[2]
    if os.path.isdir(target):
        shutil.rmtree(target)
    os.makedirs(target)
    for name in sorted(os.listdir(source)):
        path = os.path.join(source, name)
        if not os.path.isfile(path):
            continue
        with open(path, "rb") as f:
            data = f.read()
        if name.endswith(".png"):
            data = stored_png(data)
        with open(os.path.join(target, name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
