#!/usr/bin/env python3
"""Writes the seed files of the animation editor's fuzz targets into
seeds-flipbook/ani and seeds-flipbook/eet (built byte by byte here)."""
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write(sub, name, data):
    d = os.path.join(HERE, "seeds-flipbook", sub)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, name), "wb") as f:
        f.write(data)


def chunk(cid, data):
    c = cid + struct.pack("<I", len(data)) + data
    return c + (b"\0" if len(data) & 1 else b"")


def cursor(bits, argb):
    img = struct.pack("<IiiHHIIiiII", 40, 1, 2, 1, bits, 0, 0, 0, 0, 0, 0)
    img += struct.pack("<I", argb) + struct.pack("<I", 0)
    return struct.pack("<HHHBBBBHHII", 0, 2, 1, 1, 1, 0, 0, 3, 5, len(img), 22) + img


def ani(frames):
    info = chunk(b"LIST", b"INFO" + chunk(b"INAM", b"Walk\0") + chunk(b"IART", b"Me\0"))
    fram = chunk(b"LIST", b"fram" + b"".join(chunk(b"icon", f) for f in frames))
    body = b"ACON" + info + chunk(b"anih", bytes(36)) + fram
    return b"RIFF" + struct.pack("<I", len(body)) + body


def eet(entries):
    dir_size = sum(20 + len(n) for n, _, _ in entries)
    offset = 12 + dir_size
    directory = b""
    data = b""
    for name, content, packed in entries:
        stored = zlib.compress(content) if packed else content
        directory += struct.pack(">IIIII", offset, 1 if packed else 0, len(stored), len(content), len(name)) + name
        data += stored
        offset += len(stored)
    return b"\x1e\xe7\xff\x00" + struct.pack(">II", len(entries), dir_size) + directory + data


write("ani", "two.ani", ani([cursor(32, 0xFFFF0000), cursor(4, 0xFF00FF00)]))
write("ani", "one.ani", ani([cursor(8, 0xFF0000FF)]))
write("eet", "two.eet", eet([(b"001_a.png", b"A" * 300, True), (b"002_b.png", b"bb", False)]))
write("eet", "dir.eet", eet([(b"anim/001_x.png", b"x", False)]))
