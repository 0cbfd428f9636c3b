#!/usr/bin/env python3
"""Compares a screenshot taken under Wine (24-bit BMP from tests/wine/driver.c) with the Linux
build's picture of the same page (PNG), pixel by pixel, and lists the regions that differ.
    shots.py WINE.bmp LINUX.png [OUT.png]
OUT.png gets the Wine picture as PNG (to look at). Prints "identical" or one line per
differing region (x, y, width, height, pixels); exits 0 either way, 2 on unreadable files."""
import struct
import sys
import zlib


def read_bmp(path):
    data = open(path, 'rb').read()
    off, = struct.unpack_from('<I', data, 10)
    w, h, _, bpp = struct.unpack_from('<iiHH', data, 18)
    if bpp != 24:
        raise ValueError('%s: %d bits a pixel' % (path, bpp))
    stride = (w * 3 + 3) & ~3
    rows = []
    for y in range(abs(h)):
        src = y if h < 0 else abs(h) - 1 - y
        row = data[off + src * stride: off + src * stride + w * 3]
        rows.append(bytes(b for i in range(0, len(row), 3) for b in (row[i + 2], row[i + 1], row[i])))
    return w, abs(h), rows


def read_png(path):
    data = open(path, 'rb').read()
    pos, idat, w = 8, b'', 0
    while pos < len(data):
        n, kind = struct.unpack_from('>I4s', data, pos)
        body = data[pos + 8: pos + 8 + n]
        if kind == b'IHDR':
            w, h, depth, ctype, _, _, interlace = struct.unpack('>IIBBBBB', body)
            if depth != 8 or ctype not in (2, 6) or interlace:
                raise ValueError('%s: only 8-bit RGB or RGBA, not interlaced' % path)
            bpp = 3 if ctype == 2 else 4
        elif kind == b'IDAT':
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = w * bpp
    rows, prev = [], bytearray(stride)
    for y in range(h):
        f = raw[y * (stride + 1)]
        cur = bytearray(raw[y * (stride + 1) + 1: (y + 1) * (stride + 1)])
        for i in range(stride):
            a = cur[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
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
        prev = cur
        rows.append(bytes(cur) if bpp == 3 else bytes(b for i in range(0, stride, 4) for b in cur[i:i + 3]))
    return w, h, rows


def write_png(path, w, h, rows):
    raw = b''.join(b'\0' + r for r in rows)
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xffffffff)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 2, 0, 0, 0)) +
                chunk(b'IDAT', zlib.compress(raw, 6)) + chunk(b'IEND', b''))


def regions(a, b, w, h, cell=8):
    """Differing pixels, grouped: cells of cell x cell pixels that differ, joined when they touch."""
    diff = {}
    for y in range(h):
        ra, rb = a[y], b[y]
        if ra == rb:
            continue
        for x in range(w):
            if ra[3 * x:3 * x + 3] != rb[3 * x:3 * x + 3]:
                diff.setdefault((x // cell, y // cell), []).append((x, y))
    seen, out = set(), []
    for start in sorted(diff):
        if start in seen:
            continue
        stack, pixels = [start], []
        seen.add(start)
        while stack:
            cx, cy = stack.pop()
            pixels += diff[(cx, cy)]
            for n in ((cx + dx, cy + dy) for dx in (-1, 0, 1) for dy in (-1, 0, 1)):
                if n in diff and n not in seen:
                    seen.add(n)
                    stack.append(n)
        xs = [p[0] for p in pixels]
        ys = [p[1] for p in pixels]
        out.append((min(xs), min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1, len(pixels)))
    return out


def main():
    try:
        w, h, wine = read_bmp(sys.argv[1])
        lw, lh, linux = read_png(sys.argv[2])
    except (OSError, ValueError) as e:
        print('unreadable: %s' % e)
        return 2
    if len(sys.argv) > 3:
        write_png(sys.argv[3], w, h, wine)
    if (w, h) != (lw, lh):
        print('sizes differ: %dx%d under Wine, %dx%d on Linux' % (w, h, lw, lh))
        return 0
    found = regions(wine, linux, w, h)
    if not found:
        print('identical')
    for r in found:
        print('differs at x=%d y=%d w=%d h=%d (%d pixels)' % r)
    return 0


if __name__ == '__main__':
    sys.exit(main())
