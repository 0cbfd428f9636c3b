#!/usr/bin/env python3
"""Compares the demonstration program's screen under Wine (BMP) with the Linux build's (PNG).
    demo.py WINE.bmp LINUX.png [OUT.png]
The two dialogs stand in different places (Wine draws no caption on a screen without a window
manager), so the pictures are lined up at the dialog's client area, found as the rectangle of
the program's background colour. The area the program paints itself (text of the library's
fonts, the decoded image), down to the first control, must be identical; every other differing
region is listed with its cause. Where the cause is that Wine draws nothing (frame, desktop), a
pixel Wine did draw there is not explained and fails the comparison too (exit 1)."""
import sys

import shots

BACKGROUND = bytes((250, 248, 240))   # the demonstration's own background colour
PAINTED = (784, 450)                  # the area it paints, at the top of the client area
# The part of it no control covers on either side: the first controls stand 286 dialog units
# down, 429 pixels under Wine.
COMPARED = (784, 429)

# The client area on the platform: 523 x 345 dialog units of 6 x 13 pixels to 4 x 8.
CLIENT = (785, 561)

# The parts of the screen outside the painted area, each with the reason it differs.
CONTROLS = ('the dialog\'s face and its standard controls, outside the painted area: Wine draws them in its own theme (light '
            'grey face, flat arrows, a smooth progress bar), the platform in Windows\' classic look; '
            'and the Wine prefix has no MS Sans Serif: Wine puts Liberation Sans in its place, whose '
            '8-point line is 12 pixels where MS Sans Serif\'s is 13, so its dialog units are 6x12 '
            'instead of Windows\' 6x13 and its dialog 518 pixels high instead of 561')
FRAME = 'the caption and frame: Wine leaves them to the window manager, and the virtual screen has none'
WIDER = ('the dialog is wider under Wine: its dialog units come from the font Wine puts in place of MS Sans Serif '
         'for the code page, and the one it takes under code page 1256 (Arabic script) is wider than Liberation Sans')
DESKTOP = ('the desktop: under Wine the virtual screen\'s own root window (black), on the platform '
           'the desktop colour')


def painted_area(rows, w, h):
    """The top-left corner of the program's background rectangle, and its size."""
    for y in range(h):
        x = rows[y].find(BACKGROUND)
        while x >= 0 and x % 3:
            x = rows[y].find(BACKGROUND, x + 1)
        if x >= 0:
            x //= 3
            cx = 0
            while x + cx < w and rows[y][3 * (x + cx):3 * (x + cx) + 3] == BACKGROUND:
                cx += 1
            cy = 0
            while y + cy < h and rows[y + cy][3 * x:3 * x + 3] == BACKGROUND:
                cy += 1
            return x, y, cx, cy
    return None


def differences(a, b, rect, blank=None):
    """The regions where a and b differ inside rect (x, y, w, h), pixels inside blank not counted;
    in screen coordinates."""
    x, y, w, h = rect
    ca = [bytearray(r[3 * x:3 * (x + w)]) for r in a[y:y + h]]
    cb = [bytearray(r[3 * x:3 * (x + w)]) for r in b[y:y + h]]
    if blank:
        bx, by, bw, bh = blank
        for j in range(max(by - y, 0), min(by + bh - y, h)):
            lo, hi = max(bx - x, 0), min(bx + bw - x, w)
            ca[j][3 * lo:3 * hi] = cb[j][3 * lo:3 * hi]
    return [(rx + x, ry + y, rw, rh, n) for rx, ry, rw, rh, n in shots.regions(ca, cb, w, h)]


def main():
    w, h, wine = shots.read_bmp(sys.argv[1])
    lw, lh, linux = shots.read_png(sys.argv[2])
    if len(sys.argv) > 3:
        shots.write_png(sys.argv[3], w, h, wine)
    aw, al = painted_area(wine, w, h), painted_area(linux, lw, lh)
    if (w, h) != (lw, lh) or not aw or not al or aw[2:] != PAINTED or al[2:] != PAINTED:
        print('FAIL: no painted area of %dx%d on both screens (Wine %s, Linux %s)' % (PAINTED + (aw, al)))
        return 1
    print('painted area at (%d,%d) under Wine, (%d,%d) on Linux' % (aw[:2] + al[:2]))
    # Wine's picture moved so that the two client areas meet.
    dx, dy = aw[0] - al[0], aw[1] - al[1]
    black = bytes(3 * w)
    moved = []
    for y in range(h):
        row = wine[y + dy] if 0 <= y + dy < h else black
        moved.append(row[3 * dx:] + black[:3 * dx] if dx >= 0 else black[:-3 * dx] + row[:3 * (w + dx)])
    cx, cy = al[:2]
    painted = (cx, cy) + COMPARED
    client = (cx, cy) + CLIENT
    # Wine's dialog ends where its first row turns black; past the platform's client area, that
    # much more is its face, the rest of the row must stay black.
    extra, row = 0, wine[aw[1]]
    while aw[0] + CLIENT[0] + extra < w and row[3 * (aw[0] + CLIENT[0] + extra):3 * (aw[0] + CLIENT[0] + extra) + 3] != b'\0\0\0':
        extra += 1
    window = (cx - 3, cy - 22, CLIENT[0] + 6, CLIENT[1] + 25)
    failed = False
    for r in differences(moved, linux, painted):
        failed = True
        print('FAIL: the painted area differs at x=%d y=%d w=%d h=%d (%d pixels)' % r)
    if not failed:
        print('painted area: identical')
    # Where the cause is that Wine draws nothing, its own picture must be black there.
    nothing = [bytes(3 * w)] * h
    def on_wine(rect):
        x0, y0 = max(rect[0] + dx, 0), max(rect[1] + dy, 0)
        return (x0, y0, min(rect[0] + dx + rect[2], w) - x0, min(rect[1] + dy + rect[3], h) - y0)
    wider = (cx + CLIENT[0], cy, extra, CLIENT[1])
    shown = on_wine((cx, cy, CLIENT[0] + extra, CLIENT[1]))
    zones = ((client, painted, CONTROLS, None), (window, client, FRAME, (on_wine(window), shown)),
             ((0, 0, w, h), window, DESKTOP, ((0, 0, w, h), on_wine(window)))) + \
            (((wider, None, WIDER, ((0, 0, w, h), shown)),) if extra else ())
    # Wine's own frame and desktop around its wider face: nothing of it may stand outside.
    if extra:
        zones = tuple((r, b, c, (e[0], shown) if e else None) for r, b, c, e in zones)
    for rect, blank, cause, empty_on_wine in zones:
        for r in differences(moved, linux, rect, blank):
            print('differs at x=%d y=%d w=%d h=%d (%d pixels): ' % r + cause)
        for r in differences(wine, nothing, *empty_on_wine) if empty_on_wine else []:
            failed = True
            print('FAIL: Wine drew at x=%d y=%d w=%d h=%d (%d pixels) of its screen, unexplained' % r)
    return 1 if failed else 0


if __name__ == '__main__':
    sys.exit(main())
