#!/usr/bin/env python3
"""Draws the canvas pictures compiled into the program: the two crosshair sets
(15 x 15 and 25 x 25) and the four screen-resolution backgrounds.

    python3 scripts/make_render_images.py          # rewrites media/render/Imgs/*.png
    python3 scripts/make_render_images.py --check  # fails when one of them is out of date
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import finish  # noqa: E402
from make_images import ROOT, write_png  # noqa: E402

OUT = os.path.join(ROOT, "media", "render", "Imgs")
CLEAR = (0, 0, 0, 0)


def small_cross(fill, outline):
    """15 x 15: a one-pixel cross with a hole in the middle, optionally outlined."""
    c = 7

    def on_line(x, y):
        return (x == c or y == c) and (x, y) != (c, c)

    def pixel(x, y):
        if on_line(x, y):
            return fill
        if outline is not None:
            for dx, dy in ((-1, 0), (1, 0), (0, -1), (0, 1)):
                nx, ny = x + dx, y + dy
                if 0 <= nx < 15 and 0 <= ny < 15 and on_line(nx, ny):
                    return outline
        return CLEAR

    return pixel


def glow_cross(glow):
    """25 x 25: a thin white cross inside a soft glow that fades over four pixels."""
    c = 12

    def pixel(x, y):
        d = min(abs(x - c), abs(y - c))
        if d == 0:
            return (255, 255, 255, 255)
        a = max(0.0, 1.0 - d / 4.0) ** 2 * 200
        return glow + (a,)

    return pixel


def screen(width, height):
    """A screen of this resolution: blue gradient, dark top band, light-blue grid
    and a floor band whose grid runs toward a vanishing point."""
    u = height / 240.0
    floor = int(round(208 * u))
    band = int(round(12 * u))
    cell = 16 * u
    vx = width / 2.0
    depth = height - floor

    def pixel(x, y):
        if y < band:
            return (10, 16, 40, 255)
        t = y / float(height)
        r, g, b = 20 + 60 * t, 40 + 110 * t, 90 + 150 * t
        if y < floor:
            if int(x % cell) == 0 or int(y % cell) == 0:
                return (150, 200, 255, 255)
            return (r, g, b, 255)
        # Floor: rows crowd toward the horizon, columns meet beyond it.
        fy = (y - floor) / float(depth)
        base = (30 + 50 * fy, 50 + 60 * fy, 70 + 70 * fy, 255)
        rows = [floor + depth * (k / 6.0) ** 2 for k in range(7)]
        if any(abs(y - r) < 0.5 + 0.5 * fy for r in rows):
            return (170, 220, 255, 255)
        vy = floor - 2.0 * depth
        spread = (y - vy) / float(height - vy)
        col = (x - vx) / (cell * 3 * spread)
        if abs(col - round(col)) * cell * 3 * spread < 0.5 + 0.5 * fy:
            return (170, 220, 255, 255)
        return base

    return pixel


def main():
    images = {
        "sff.png": (15, 15, small_cross((0, 0, 0, 255), None)),
        "air.png": (15, 15, small_cross((255, 255, 255, 255), (0, 0, 255, 255))),
        "extra.png": (15, 15, small_cross((255, 255, 255, 255), (0, 160, 0, 255))),
        "cruz.png": (25, 25, glow_cross((255, 255, 255))),
        "cruz2.png": (25, 25, glow_cross((40, 90, 255))),
        "cruz3.png": (25, 25, glow_cross((40, 220, 60))),
        "240p.png": (427, 240, screen(427, 240)),
        "480p.png": (853, 480, screen(853, 480)),
        "720p.png": (1280, 720, screen(1280, 720)),
        "1080p.png": (1920, 1080, screen(1920, 1080)),
    }
    for name, (w, h, pixel) in images.items():
        write_png(os.path.join(OUT, name), w, h, pixel)
    finish("make_render_images.py")


if __name__ == "__main__":
    main()
