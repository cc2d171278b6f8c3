#!/usr/bin/env python3
"""Draws the small images compiled into the program: the three message-list
icons, the splash screen and the program icon. Plain Python (zlib only), so
it runs anywhere.

    python3 scripts/make_images.py          # rewrites core/base/Imgs/*.png, app/Imgs/Splash.png
                                            # and services/Imgs/pv3.ico
    python3 scripts/make_images.py --check  # fails when one of them is out of date
"""
import math
import os
import struct
import zlib

from generated import emit, finish

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def write_png(path, width, height, pixel):
    """pixel(x, y) -> (r, g, b, a), each 0..255."""
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(bytes(max(0, min(255, int(round(c)))) for c in pixel(x, y)))

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    emit(path, png)


def coverage(inside, x, y, n=4):
    """Fraction of an n x n supersampled pixel for which inside(px, py) holds."""
    hits = 0
    for i in range(n):
        for j in range(n):
            if inside(x + (i + 0.5) / n, y + (j + 0.5) / n):
                hits += 1
    return hits / (n * n)


def blend(under, over, alpha):
    return tuple(u * (1 - alpha) + o * alpha for u, o in zip(under, over))


def icon(path, shape, colour, mark):
    def pixel(x, y):
        a = coverage(shape, x, y)
        if a == 0:
            return (0, 0, 0, 0)
        m = coverage(mark, x, y)
        rgb = blend(colour, (255, 255, 255), m)
        return (*rgb, 255 * a)

    write_png(path, 16, 16, pixel)


def circle(px, py):
    return (px - 8) ** 2 + (py - 8) ** 2 <= 7.5 ** 2


def triangle(px, py):
    # apex at the top centre, base along the bottom
    if py < 1 or py > 15:
        return False
    half = (py - 1) / 14 * 7.5
    return abs(px - 8) <= half


def cross(px, py):
    d1 = abs((px - 8) - (py - 8)) / math.sqrt(2)
    d2 = abs((px - 8) + (py - 8)) / math.sqrt(2)
    return max(abs(px - 8), abs(py - 8)) <= 4 and min(d1, d2) <= 1.1


def bang(px, py):
    return abs(px - 8) <= 1.1 and (5 <= py <= 10.5 or 12 <= py <= 14)


def letter_i(px, py):
    return abs(px - 8) <= 1.1 and (3.5 <= py <= 5.5 or 7 <= py <= 12.5)


TOP, BOTTOM = (40, 24, 64), (170, 90, 40)
WINGS, BODY = (250, 200, 90), (30, 20, 20)


def wing(px, py, cx, cy, rx, ry, tilt):
    dx, dy = px - cx, py - cy
    c, s = math.cos(tilt), math.sin(tilt)
    u, v = dx * c + dy * s, -dx * s + dy * c
    return (u / rx) ** 2 + (v / ry) ** 2 <= 1


def moth(px, py, cx, cy):
    """(inside the body, inside a wing) for the moth centred at cx, cy, about 160 x 80."""
    body = ((px - cx) / 5) ** 2 + ((py - cy) / 38) ** 2 <= 1
    wings = (wing(px, py, cx - 38, cy - 18, 40, 24, -0.5) or wing(px, py, cx + 38, cy - 18, 40, 24, 0.5)
             or wing(px, py, cx - 28, cy + 20, 26, 16, 0.6) or wing(px, py, cx + 28, cy + 20, 26, 16, -0.6))
    return body, wings


def moth_pixel(x, y, height, at, n):
    """The moth over the evening gradient; at(px, py) maps a point to moth coordinates."""
    rgb = blend(TOP, BOTTOM, y / (height - 1))
    body, wings = 0.0, 0.0
    for i in range(n):
        for j in range(n):
            b, w = moth(*at(x + (i + 0.5) / n, y + (j + 0.5) / n), 0, 0)
            body += b / (n * n)
            wings += (w and not b) / (n * n)
    rgb = blend(rgb, WINGS, wings * 0.9)
    return blend(rgb, BODY, body)


def splash(path, width=400, height=240):
    cx, cy = width / 2, height / 2 - 10

    def pixel(x, y):
        return (*moth_pixel(x, y, height, lambda px, py: (px - cx, py - cy), 2), 255)

    write_png(path, width, height, pixel)


def program_icon(path, size=64):
    """The moth on a rounded square, as a one-image ICO (32-bit BMP with its mask)."""
    scale, radius = 0.36, size * 0.19

    def rounded(px, py):
        qx = min(max(px, radius), size - radius)
        qy = min(max(py, radius), size - radius)
        return (px - qx) ** 2 + (py - qy) ** 2 <= radius ** 2

    def at(px, py):
        return (px - size / 2) / scale, (py - size / 2) / scale + 4

    rows = bytearray()
    for y in reversed(range(size)):
        for x in range(size):
            alpha = coverage(rounded, x, y)
            r, g, b = moth_pixel(x, y, size, at, 4) if alpha else (0, 0, 0)
            rows.extend(max(0, min(255, int(round(c)))) for c in (b, g, r, 255 * alpha))
    mask = bytes(size * size // 8)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, len(rows) + len(mask), 0, 0, 0, 0)
    image = header + bytes(rows) + mask
    ico = struct.pack("<HHH", 0, 1, 1) + struct.pack("<BBBBHHII", size, size, 0, 0, 1, 32, len(image), 22)
    emit(path, ico + image)


if __name__ == "__main__":
    imgs = os.path.join(ROOT, "core", "base", "Imgs")
    icon(os.path.join(imgs, "error.png"), circle, (200, 30, 30), cross)
    icon(os.path.join(imgs, "warn.png"), triangle, (230, 170, 20), bang)
    icon(os.path.join(imgs, "info.png"), circle, (40, 100, 200), letter_i)
    splash(os.path.join(ROOT, "app", "Imgs", "Splash.png"))
    program_icon(os.path.join(ROOT, "services", "Imgs", "pv3.ico"))
    finish("make_images.py")
