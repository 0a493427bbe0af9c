#!/usr/bin/env python3
"""Writes a PNG icon's pixels as the program keeps its window icon:
premultiplied ARGB32 as a little-endian machine holds it (bytes B, G, R, A),
rounded as Qt premultiplies. Needs nothing beyond Python itself.

Usage: png-to-argb.py ICON.png OUT.argb  (8-bit RGBA, not interlaced)
"""
import struct
import sys
import zlib


def decode(path):
    """Width, height and the RGBA rows of an 8-bit RGBA PNG."""
    data = open(path, 'rb').read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        sys.exit(f'{path}: not a PNG')
    pos, compressed = 8, b''
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            width, height, depth, colour, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit(f'{path}: not 8-bit RGBA without interlacing')
        elif kind == b'IDAT':
            compressed += body
    raw = zlib.decompress(compressed)
    stride = width * 4
    rows, previous, at = bytearray(), bytearray(stride), 0
    for _ in range(height):
        kind, row = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = row[i - 4] if i >= 4 else 0
            up = previous[i]
            up_left = previous[i - 4] if i >= 4 else 0
            if kind == 1:
                guess = left
            elif kind == 2:
                guess = up
            elif kind == 3:
                guess = (left + up) // 2
            elif kind == 4:
                p = left + up - up_left
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - up_left)
                guess = left if pa <= pb and pa <= pc else up if pb <= pc else up_left
            else:
                guess = 0
            row[i] = (row[i] + guess) & 0xFF
        rows += row
        previous = row
    return width, height, rows


def premultiply(channel, alpha):
    product = channel * alpha
    return (product + (product >> 8) + 0x80) >> 8


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    _, _, rgba = decode(sys.argv[1])
    out = bytearray()
    for i in range(0, len(rgba), 4):
        r, g, b, a = rgba[i:i + 4]
        out += bytes([premultiply(b, a), premultiply(g, a), premultiply(r, a), a])
    open(sys.argv[2], 'wb').write(out)


main()
