#!/usr/bin/env python3
"""Draws the designer's installed pictures (data/): the standard keypad
images, the default image and the animation placeholder. Plain drawing of
our own, written with the standard library only (PNG and 24-bit BMP)."""
import os
import struct
import sys
import zlib

DATA = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', 'data')

FONT = {  # 3x5 glyphs, one string of 15 bits per character
    '0': '111101101101111', '1': '010110010010111', '2': '111001111100111',
    '3': '111001111001111', '4': '101101111001001', '5': '111100111001111',
    '6': '111100111101111', '7': '111001001001001', '8': '111101111101111',
    '9': '111101111001111', '*': '000101010101000', '#': '101111101111101',
    'C': '111100100100111', '<': '001010100010001', 'E': '111100110100111',
    'A': '010101111101101', 'B': '110101110101110', 'D': '110101101101110',
    'F': '111100110100100', 'G': '111100101101111', 'H': '101101111101101',
    'I': '111010010010111', 'J': '001001001101111', 'K': '101110100110101',
    'L': '100100100100111', 'M': '101111111101101', 'N': '111101101101101',
    'O': '111101101101111', 'P': '111101111100100', 'Q': '111101101111001',
    'R': '111101110101101', 'S': '111100111001111', 'T': '111010010010010',
    'U': '101101101101111', 'V': '101101101101010', 'W': '101101111111101',
    'X': '101101010101101', 'Y': '101101010010010', 'Z': '111001010100111',
    ' ': '000000000000000', '-': '000000111000000', '.': '000000000000010',
}


class Canvas:
    def __init__(self, w, h, color):
        self.w, self.h = w, h
        self.px = [[color] * w for _ in range(h)]

    def rect(self, x0, y0, x1, y1, color):
        for y in range(max(0, y0), min(self.h, y1)):
            row = self.px[y]
            for x in range(max(0, x0), min(self.w, x1)):
                row[x] = color

    def frame(self, x0, y0, x1, y1, color):
        self.rect(x0, y0, x1, y0 + 1, color)
        self.rect(x0, y1 - 1, x1, y1, color)
        self.rect(x0, y0, x0 + 1, y1, color)
        self.rect(x1 - 1, y0, x1, y1, color)

    def text(self, cx, cy, s, color, scale=2):
        width = len(s) * 4 * scale - scale
        x = cx - width // 2
        y = cy - 5 * scale // 2
        for ch in s:
            bits = FONT.get(ch, FONT[' '])
            for i, b in enumerate(bits):
                if b == '1':
                    gx, gy = i % 3, i // 3
                    self.rect(x + gx * scale, y + gy * scale, x + (gx + 1) * scale, y + (gy + 1) * scale, color)
            x += 4 * scale

    def png(self):
        raw = b''.join(b'\x00' + bytes(c for p in row for c in p) for row in self.px)

        def chunk(kind, data):
            return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data))
        return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', self.w, self.h, 8, 2, 0, 0, 0))
                + chunk(b'IDAT', zlib.compress(raw, 9)) + chunk(b'IEND', b''))

    def bmp(self):
        stride = (self.w * 3 + 3) & ~3
        rows = []
        for row in reversed(self.px):
            line = b''.join(bytes((b, g, r)) for (r, g, b) in row)
            rows.append(line + b'\x00' * (stride - len(line)))
        pixels = b''.join(rows)
        header = struct.pack('<2sIHHI', b'BM', 54 + len(pixels), 0, 0, 54)
        info = struct.pack('<IiiHHIIiiII', 40, self.w, self.h, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
        return header + info + pixels


def keypad(rows, key_w, key_h, pressed):
    gap = 4
    cols = max(len(r) for r in rows)
    w = cols * key_w + (cols + 1) * gap
    h = len(rows) * key_h + (len(rows) + 1) * gap
    c = Canvas(w, h, (64, 64, 72))
    face = (96, 140, 210) if pressed else (230, 230, 235)
    ink = (255, 255, 255) if pressed else (20, 20, 30)
    for j, row in enumerate(rows):
        for i, label in enumerate(row):
            x0 = gap + i * (key_w + gap)
            y0 = gap + j * (key_h + gap)
            c.rect(x0, y0, x0 + key_w, y0 + key_h, face)
            c.frame(x0, y0, x0 + key_w, y0 + key_h, (40, 40, 48))
            c.text(x0 + key_w // 2, y0 + key_h // 2, label, ink)
    return c


def main():
    os.makedirs(DATA, exist_ok=True)
    numeric = [['1', '2', '3'], ['4', '5', '6'], ['7', '8', '9'], ['C', '0', '<']]
    alpha = [list('1234567890'), list('QWERTYUIOP'), list('ASDFGHJKL<'), list('ZXCVBNM.-E')]
    out = {
        'keypad_numeric_normal.png': keypad(numeric, 44, 28, False).png(),
        'keypad_numeric_pressed.png': keypad(numeric, 44, 28, True).png(),
        'keypad_alphanumeric_normal.png': keypad(alpha, 27, 28, False).png(),
        'keypad_alphanumeric_pressed.png': keypad(alpha, 27, 28, True).png(),
    }
    d = Canvas(48, 48, (235, 235, 240))
    d.frame(0, 0, 48, 48, (90, 90, 100))
    d.rect(8, 30, 40, 40, (90, 160, 90))
    d.rect(30, 8, 40, 18, (230, 190, 60))
    out['default.png'] = d.png()
    a = Canvas(32, 32, (250, 250, 250))
    a.frame(0, 0, 32, 32, (60, 60, 60))
    for k in range(3):
        a.rect(5 + k * 8, 9, 11 + k * 8, 23, (60 + 60 * k, 90, 200 - 50 * k))
    out['Toolbox_Animation.bmp'] = a.bmp()
    for name, data in out.items():
        with open(os.path.join(DATA, name), 'wb') as f:
            f.write(data)
    return 0


if __name__ == '__main__':
    sys.exit(main())
