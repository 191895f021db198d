#!/usr/bin/env python3
"""Writes seed compiled forms for the decompile fuzz target: one form with a
record of every type, a custom keypad with basic and one with extended
hotspots, and an empty form. Layouts as the control handlers write them."""
import os, struct, sys

TRAILER = bytes.fromhex("FFFFFFFFBEDE760200000000")

def i16(v): return struct.pack("<H", v & 0xFFFF)
def i32(v): return struct.pack("<I", v & 0xFFFFFFFF)
def s(text, width):
    b = text.encode("latin-1")[: width - 1]
    return b + b"\0" * (width - len(b))
def head(t, cid, l, tp, w, h): return bytes([t]) + i16(cid) + i16(l) + i16(tp) + i16(w) + i16(h)
def font(idx, size, style): return i16(idx) + i16(size) + bytes([style])

def records():
    r = []
    r.append(head(1, 1, 0, 0, 100, 20) + font(0, 10, 2) + i16(0x8001) + s("Label1", 65) + bytes([1, 1, 0]) + i32(0xFFFFFF) + i32(0))
    r.append(head(2, 2, 10, 30, 80, 30) + font(1, 12, 0) + i16(0) + i16(5) + i16(72) + i16(0x4B) + s("OK", 65) + s("b.png", 33) + s("bp.png", 33) + bytes([1, 0, 1]) + i32(0xFFFFFF) + i32(0))
    r.append(head(3, 3, 0, 50, 40, 40) + i16(1) + i16(6) + i16(-32765) + bytes([1]) + s("pic.png", 33))
    r.append(head(4, 4, 0, 100, 300, 100) + i16(0) + i16(1) + i32(255))
    r.append(head(5, 5, 5, 105, 50, 20) + i16(7) + i16(0) + i32(0x00FF00))
    r.append(head(6, 6, 0, 130, 90, 20) + i16(2) + i16(8) + font(0, 10, 0) + i16(3) + s("Check", 65) + s("c.png", 33) + s("u.png", 33) + bytes([1, 0, 1]) + i32(0))
    r.append(head(7, 7, 100, 0, 100, 80) + font(0, 10, 0) + i16(3) + i16(9) + i16(4) + i16(10) + i16(5) + i16(11) + i16(3) + bytes([1, 1, 1]) + i32(0xFFFFFF) + i32(0))
    r.append(head(7, 8, 100, 90, 100, 80) + font(0, 10, 0) + i16(0) + i16(0) + i16(6) + i16(12) + i16(7) + i16(13) + i16(0x4003) + bytes([1, 1, 2]) + i32(0xFFFFFF) + i32(0))
    r.append(head(8, 9, 200, 0, 50, 50) + i16(8) + i16(14) + i16(1000) + i16(-1) + i16(1) + i16(1) + bytes([2]) + s("anim.eet", 33))
    r.append(head(9, 10, 0, 200, 320, 20) + font(0, 12, 2) + i16(3) + s("Scrolling text", 257) + bytes([1]) + i32(0xFFFFFF) + i32(0) + i16(20))
    r.append(head(13, 11, 200, 100, 100, 60) + s("Group", 65) + font(1, 10, 0) + i16(1))
    r.append(head(14, 12, 200, 170, 80, 20) + i16(9) + i16(0) + font(0, 10, 0) + i16(1) + s("Option1", 65) + bytes([0, 1, 1]) + i32(0xFFFFFF) + i32(0) + bytes([2]))
    r.append(head(17, 13, 0, 0, 160, 112) + i16(10) + i16(15) + i16(0x8001) + bytes([1, 1]) + s("movie.avi", 33))
    r.append(head(18, 14, 100, 200, 100, 20) + font(0, 10, 0) + i16(16465) + i16(0) + i16(2) + i16(11) + i16(16) + s("__________", 65) + s("NNNNNNNNNN", 65) + i32(0))
    r.append(head(19, 15, 250, 200, 60, 30) + font(0, 10, 0) + i16(12) + i16(17) + i16(72) + i16(0x4B) + s("F1", 65) + s("", 33) + s("", 33) + bytes([1, 0, 1]) + i32(0xFFFFFF) + i32(0) + bytes([1]) + i16(241))
    r.append(bytes([20]) + i16(16) + i16(13) + i16(0) + i16(3) + i16(0) + b"10000000001111001")
    return r

def keypad(cid, ktype, entries=None, extended=False):
    b = head(0, cid, 10, 10, 100, 20) + font(0, 10, 0) + i16(0x4053) + i16(0) + i16(ktype) + i16(0) + i16(20) + i16(0) + i16(34)
    b += s("__________", 65) + s("NNNNNNNNNN", 65) + s("kp.png" if ktype == 3 else "", 33) + i32(0) + i32(0)
    if ktype == 3:
        b += s("kpp.png", 33) + i16(len(entries))
        for e in entries:
            x1, y1, x2, y2, ret = e
            if extended:
                b += i16(x1) + i16(y1) + i16(x2) + i16(y2) + bytes([ret, 2, ret + 1]) + s(chr(ret), 17) + s(chr(ret + 1), 17) + bytes([0])
            else:
                b += i16(x1) + i16(y1) + i16(x2) + i16(y2) + bytes([ret, 0])
    return b

def form(recs, fonts=True):
    b = bytes([1]) + b"16777215".ljust(32, b" ") + i16(len(recs)) + b"".join(recs)
    if fonts:
        b += i16(1) + bytes([1, 4]) + b"Vera"
        b += i16(2) + bytes([2, 1, 7]) + b"cb_func"
    return b + TRAILER

def main(out):
    os.makedirs(out, exist_ok=True)
    seeds = {
        "all-types.FRM": form(records()),
        "keypad-basic.FRM": form([keypad(1, 3, [(0, 0, 10, 10, 49), (10, 0, 20, 10, 13)])]),
        "keypad-extended.FRM": form([keypad(1, 3, [(0, 0, 10, 10, 65), (10, 0, 20, 10, 66)], True)]),
        "keypad-numeric.FRM": form([keypad(1, 2)]),
        "empty.FRM": form([], fonts=False),
    }
    for name, data in seeds.items():
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)

if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "seeds-decompile"))
