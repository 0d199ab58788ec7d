#!/usr/bin/env python3
"""Reads the program's 8-bit RGB PNGs (snapshots, exported pictures) with nothing but zlib.
Run as a script it prints how many pixels are not black; imported, image() gives the pixels."""
import struct
import sys
import zlib


def rows(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert depth == 8 and colour == 2, "only 8-bit RGB"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, prev = zlib.decompress(idat), width * 3, bytearray(width * 3)
    for y in range(height):
        line = raw[y * (stride + 1):(y + 1) * (stride + 1)]
        f, cur = line[0], bytearray(line[1:])
        for i in range(stride):
            a = cur[i - 3] if i >= 3 else 0
            b = prev[i]
            c = prev[i - 3] if i >= 3 else 0
            if f == 1:
                cur[i] = (cur[i] + a) & 255
            elif f == 2:
                cur[i] = (cur[i] + b) & 255
            elif f == 3:
                cur[i] = (cur[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                cur[i] = (cur[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        yield cur
        prev = cur


class Image:
    """The pixels of one PNG: getpixel((x, y)) -> (r, g, b)."""

    def __init__(self, path):
        self.lines = [bytes(row) for row in rows(path)]
        self.size = (len(self.lines[0]) // 3 if self.lines else 0, len(self.lines))

    def getpixel(self, xy):
        x, y = xy
        return tuple(self.lines[y][3 * x:3 * x + 3])


if __name__ == "__main__":
    lit = sum(1 for row in rows(sys.argv[1]) for i in range(0, len(row), 3) if any(row[i:i + 3]))
    print(lit)
