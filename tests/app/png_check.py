#!/usr/bin/env python3
"""Checks a screenshot of the workshop as a player would glance at it.

Usage: png_check.py FILE WIDTH HEIGHT
The picture must have the window's size, must not be one flat colour, and the workshop's
middle band must read as warm candle-lit wood and stone rather than an empty or broken frame.
"""
import struct
import sys
import zlib


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise SystemExit(f"{path}: not a PNG")
    pos, width, height, bit_depth, colour, idat = 8, 0, 0, 0, 0, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, bit_depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if bit_depth != 8 or colour not in (2, 6) or interlace:
                raise SystemExit(f"{path}: unexpected PNG layout (depth {bit_depth}, colour {colour})")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    channels = 4 if colour == 6 else 3
    raw = zlib.decompress(idat)
    stride = width * channels
    rows, prev = [], bytearray(stride)
    for y in range(height):
        kind = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - channels] if i >= channels else 0
            b = prev[i]
            c = prev[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + a) & 255
            elif kind == 2:
                line[i] = (line[i] + b) & 255
            elif kind == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, channels, rows


def main():
    path, want_w, want_h = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    width, height, channels, rows = read_png(path)
    if (width, height) != (want_w, want_h):
        raise SystemExit(f"{path}: {width}x{height}, expected {want_w}x{want_h}")
    samples = []
    for y in range(0, height, 8):
        row = rows[y]
        for x in range(0, width, 8):
            samples.append(tuple(row[x * channels:x * channels + 3]))
    distinct = len(set(samples))
    if distinct < 200:
        raise SystemExit(f"{path}: only {distinct} distinct colours: the frame looks empty")
    band = [s for i, s in enumerate(samples) if height * 0.55 <= (i // ((width + 7) // 8)) * 8 <= height * 0.9]
    r = sum(s[0] for s in band) / len(band)
    g = sum(s[1] for s in band) / len(band)
    b = sum(s[2] for s in band) / len(band)
    if not (r > b and r > 25):
        raise SystemExit(f"{path}: the floor and cauldron band is not warm (mean rgb {r:.0f},{g:.0f},{b:.0f})")
    print(f"{path}: {width}x{height}, {distinct} colours sampled, floor band rgb {r:.0f},{g:.0f},{b:.0f}")


main()
