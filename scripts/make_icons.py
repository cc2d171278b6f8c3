#!/usr/bin/python3
"""Draws the "Classic" icon set: one small pictogram per action key, each at
16 and 24 pixels, packed into one .ico per pictogram so Qt picks the
drawing made for the size it shows. Writes data/iconsets/Classic/.

    /usr/bin/python3 scripts/make_icons.py     # needs python3-pil

Pictograms are drawn on a 24-unit grid, four times larger than shown, and
scaled down; the colour says which editor a command belongs to.
"""
import os
import sys

from PIL import Image, ImageDraw

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from interface_controls import ACTION_KEYS, OUTLINE_SECTIONS, STATEDEF_TYPES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "iconsets", "Classic")
SUPER = 4

# Colours of the editor families.
FAMILY = {
    "file": (52, 101, 164), "edit": (70, 70, 70), "view": (78, 110, 60), "tools": (90, 90, 90),
    "help": (52, 101, 164), "editor": (52, 101, 164), "def": (32, 74, 135), "spr": (46, 130, 60),
    "air": (206, 92, 0), "cmd": (0, 128, 128), "st": (164, 0, 0), "snd": (117, 80, 123),
    "pal": (173, 40, 140), "org": (85, 87, 83), "thumb": (143, 89, 2), "txt": (32, 74, 135),
    "ref": (92, 53, 102), "code": (32, 74, 135), "advpal": (173, 40, 140),
    "imgedit": (117, 56, 160), "script": (90, 90, 90),
}
# The statedef types of the outline, each in a colour of its own.
STATEDEF_COLOURS = {
    "s": (46, 130, 60), "c": (206, 92, 0), "a": (52, 101, 164), "l": (143, 89, 2), "u": (117, 117, 117),
}
PAPER = (250, 250, 246)
INK = (46, 52, 54)


class Pen:
    """Drawing in 24-unit coordinates on a supersampled canvas."""

    def __init__(self, size, colour):
        self.size = size
        self.scale = size * SUPER / 24.0
        self.image = Image.new("RGBA", (size * SUPER, size * SUPER), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)
        self.colour = colour
        # Lines stay at least about one and a half pixels wide at 16 px.
        self.width = max(int(round(2.0 * SUPER * (1.0 if size >= 24 else 0.8))), SUPER)

    def p(self, x, y):
        return (x * self.scale, y * self.scale)

    def box(self, x0, y0, x1, y1, fill=None, outline=None, width=None):
        self.draw.rectangle([self.p(x0, y0), self.p(x1, y1)], fill=fill, outline=outline,
                            width=self.width if width is None else width)

    def line(self, points, fill=None, width=None):
        self.draw.line([self.p(x, y) for x, y in points], fill=fill or self.colour,
                       width=self.width if width is None else width, joint="curve")

    def poly(self, points, fill=None, outline=None):
        self.draw.polygon([self.p(x, y) for x, y in points], fill=fill, outline=outline)

    def ellipse(self, x0, y0, x1, y1, fill=None, outline=None, width=None):
        self.draw.ellipse([self.p(x0, y0), self.p(x1, y1)], fill=fill, outline=outline,
                          width=self.width if width is None else width)

    def result(self):
        return self.image.resize((self.size, self.size), Image.LANCZOS)


# Pictograms -----------------------------------------------------------------

def page(pen, lines=False):
    pen.poly([(5, 2), (15, 2), (20, 7), (20, 22), (5, 22)], fill=PAPER)
    pen.line([(5, 2), (15, 2), (20, 7), (20, 22), (5, 22), (5, 2)], fill=INK, width=SUPER * 1)
    pen.line([(15, 2), (15, 7), (20, 7)], fill=INK, width=SUPER * 1)
    if lines:
        for y in (11, 14, 17):
            pen.line([(8, y), (17, y)], width=SUPER * 1)


def badge_plus(pen, cx=17, cy=17):
    pen.ellipse(cx - 6, cy - 6, cx + 6, cy + 6, fill=pen.colour)
    pen.line([(cx - 3.5, cy), (cx + 3.5, cy)], fill=(255, 255, 255))
    pen.line([(cx, cy - 3.5), (cx, cy + 3.5)], fill=(255, 255, 255))


def g_new(pen):
    page(pen)
    badge_plus(pen)


def g_open(pen):
    pen.poly([(2, 6), (9, 6), (11, 8), (21, 8), (21, 20), (2, 20)], fill=(237, 212, 0), outline=INK)
    pen.poly([(2, 20), (5, 11), (23, 11), (21, 20)], fill=(252, 233, 79), outline=INK)
    pen.line([(12, 3), (16, 3), (16, 7)], width=SUPER)


def disk(pen):
    pen.poly([(3, 3), (18, 3), (21, 6), (21, 21), (3, 21)], fill=pen.colour, outline=INK)
    pen.box(7, 4, 16, 9, fill=(211, 215, 207), width=0)
    pen.box(13, 5, 15, 8, fill=INK, width=0)
    pen.box(6, 13, 18, 19, fill=PAPER, width=0)


def g_save(pen):
    disk(pen)


def g_saveas(pen):
    disk(pen)
    pen.line([(13, 22), (22, 13)], fill=(237, 212, 0), width=SUPER * 3)
    pen.line([(12, 23), (13, 22)], fill=INK, width=SUPER * 2)


def g_close(pen):
    page(pen)
    pen.line([(11, 11), (19, 19)], fill=(204, 0, 0), width=SUPER * 3)
    pen.line([(19, 11), (11, 19)], fill=(204, 0, 0), width=SUPER * 3)


def g_close_all(pen):
    pen.box(9, 2, 21, 15, fill=PAPER, outline=INK, width=SUPER)
    g_close(pen)


def arrow_curve(pen, mirror):
    def m(x):
        return 24 - x if mirror else x
    pen.line([(m(19), 19), (m(19), 12), (m(16), 9), (m(7), 9)], width=SUPER * 3)
    pen.poly([(m(3), 9), (m(9), 3), (m(9), 15)], fill=pen.colour)


def g_undo(pen):
    arrow_curve(pen, False)


def g_redo(pen):
    arrow_curve(pen, True)


def g_cut(pen):
    pen.line([(8, 3), (15, 15)], fill=INK)
    pen.line([(16, 3), (9, 15)], fill=INK)
    pen.ellipse(3, 14, 10, 21, outline=pen.colour, width=SUPER * 2)
    pen.ellipse(14, 14, 21, 21, outline=pen.colour, width=SUPER * 2)


def g_copy(pen):
    pen.box(3, 3, 14, 16, fill=PAPER, outline=INK, width=SUPER)
    pen.box(9, 8, 20, 21, fill=PAPER, outline=pen.colour, width=SUPER * 2)


def g_paste(pen):
    pen.box(4, 4, 19, 22, fill=(193, 125, 17), outline=INK, width=SUPER)
    pen.box(8, 2, 15, 6, fill=(180, 180, 180), outline=INK, width=SUPER)
    pen.box(10, 10, 21, 22, fill=PAPER, outline=pen.colour, width=SUPER * 2)


def g_find(pen):
    pen.ellipse(3, 3, 15, 15, fill=(230, 240, 250), outline=pen.colour, width=SUPER * 2)
    pen.line([(14, 14), (21, 21)], fill=INK, width=SUPER * 3)


def g_find_multi(pen):
    for y in (4, 8, 12):
        pen.line([(2, y), (10, y)], fill=INK, width=SUPER)
    pen.ellipse(8, 8, 18, 18, fill=(230, 240, 250), outline=pen.colour, width=SUPER * 2)
    pen.line([(17, 17), (22, 22)], fill=INK, width=SUPER * 3)


def g_search_regexp(pen):
    # ".*": a dot and a star.
    pen.ellipse(3, 15, 8, 20, fill=pen.colour, outline=pen.colour, width=SUPER)
    for a, b in (((16, 4), (16, 20)), ((9, 8), (23, 16)), ((9, 16), (23, 8))):
        pen.line([a, b], width=SUPER * 2)


def g_search_case(pen):
    # "Aa": a capital and a small letter.
    pen.line([(1, 21), (6, 3), (11, 21)], width=SUPER * 2)
    pen.line([(3, 14), (9, 14)], width=SUPER * 2)
    pen.ellipse(13, 11, 21, 21, outline=pen.colour, width=SUPER * 2)
    pen.line([(21, 10), (21, 21)], width=SUPER * 2)


def g_search_backward(pen):
    arrow(pen, "left")


def g_search_circular(pen):
    pen.draw.arc([pen.p(4, 4), pen.p(20, 20)], 40, 320, fill=pen.colour, width=SUPER * 3)
    pen.poly([(17, 1), (22, 9), (13, 9)], fill=pen.colour)


def window(pen):
    pen.box(2, 3, 22, 21, fill=PAPER, outline=INK, width=SUPER)
    pen.box(2, 3, 22, 7, fill=INK, width=0)


def g_panel_left(pen):
    window(pen)
    pen.box(2, 7, 9, 21, fill=pen.colour, width=0)


def g_panel_right(pen):
    window(pen)
    pen.box(15, 7, 22, 21, fill=pen.colour, width=0)


def g_list(pen):
    for y in (5, 11, 17):
        pen.box(3, y, 6, y + 3, fill=pen.colour, width=0)
        pen.line([(9, y + 1.5), (21, y + 1.5)], fill=INK)


def g_calculator(pen):
    pen.box(5, 2, 19, 22, fill=(211, 215, 207), outline=INK, width=SUPER)
    pen.box(7, 4, 17, 8, fill=(138, 226, 52), width=0)
    for y in (11, 15, 19):
        for x in (8, 12, 16):
            pen.box(x - 1, y - 1, x + 1, y + 1, fill=INK, width=0)


def g_clipboard(pen):
    pen.box(4, 4, 20, 22, fill=(193, 125, 17), outline=INK, width=SUPER)
    pen.box(7, 8, 17, 20, fill=PAPER, width=0)
    pen.box(8, 2, 16, 6, fill=(180, 180, 180), outline=INK, width=SUPER)


def g_issues(pen):
    pen.poly([(12, 2), (23, 21), (1, 21)], fill=(252, 175, 62), outline=INK)
    pen.line([(12, 8), (12, 14)], fill=INK, width=SUPER * 2)
    pen.box(11, 16.5, 13, 18.5, fill=INK, width=0)


def g_plus(pen):
    pen.line([(4, 12), (20, 12)], width=SUPER * 4)
    pen.line([(12, 4), (12, 20)], width=SUPER * 4)


def g_minus(pen):
    pen.line([(4, 12), (20, 12)], width=SUPER * 4)


def g_delete(pen):
    pen.line([(5, 5), (19, 19)], fill=(204, 0, 0), width=SUPER * 4)
    pen.line([(19, 5), (5, 19)], fill=(204, 0, 0), width=SUPER * 4)


def g_delete_all(pen):
    pen.box(2, 2, 22, 22, outline=pen.colour, width=SUPER * 2)
    pen.line([(7, 7), (17, 17)], fill=(204, 0, 0), width=SUPER * 3)
    pen.line([(17, 7), (7, 17)], fill=(204, 0, 0), width=SUPER * 3)


def arrow(pen, direction, shaft=True):
    pts = {"up": [(12, 3), (21, 13), (3, 13)], "down": [(12, 21), (21, 11), (3, 11)],
           "left": [(3, 12), (13, 3), (13, 21)], "right": [(21, 12), (11, 3), (11, 21)]}[direction]
    pen.poly(pts, fill=pen.colour)
    if shaft:
        seg = {"up": [(12, 12), (12, 21)], "down": [(12, 3), (12, 12)],
               "left": [(12, 12), (21, 12)], "right": [(3, 12), (12, 12)]}[direction]
        pen.line(seg, width=SUPER * 4)


def g_up(pen):
    arrow(pen, "up")


def g_down(pen):
    arrow(pen, "down")


def g_left(pen):
    arrow(pen, "left")


def g_right(pen):
    arrow(pen, "right")


def g_up10(pen):
    pen.poly([(12, 2), (20, 10), (4, 10)], fill=pen.colour)
    pen.poly([(12, 10), (20, 18), (4, 18)], fill=pen.colour)


def g_down10(pen):
    pen.poly([(12, 22), (20, 14), (4, 14)], fill=pen.colour)
    pen.poly([(12, 14), (20, 6), (4, 6)], fill=pen.colour)


def g_top(pen):
    pen.line([(4, 4), (20, 4)], width=SUPER * 3)
    pen.poly([(12, 7), (20, 16), (4, 16)], fill=pen.colour)
    pen.line([(12, 14), (12, 21)], width=SUPER * 3)


def g_bottom(pen):
    pen.line([(4, 20), (20, 20)], width=SUPER * 3)
    pen.poly([(12, 17), (20, 8), (4, 8)], fill=pen.colour)
    pen.line([(12, 3), (12, 10)], width=SUPER * 3)


def g_auto(pen):
    for i, w in enumerate((6, 10, 14, 18)):
        pen.box(3, 3 + i * 5, 3 + w, 6 + i * 5, fill=pen.colour, width=0)


def g_play(pen):
    pen.poly([(6, 3), (21, 12), (6, 21)], fill=pen.colour)


def g_play_loop(pen):
    pen.ellipse(3, 3, 21, 21, outline=pen.colour, width=SUPER * 2)
    pen.poly([(9, 7), (17, 12), (9, 17)], fill=pen.colour)


def g_stop(pen):
    pen.box(5, 5, 19, 19, fill=pen.colour, width=0)


def picture(pen):
    pen.box(2, 4, 22, 20, fill=(200, 225, 245), outline=INK, width=SUPER)
    pen.poly([(3, 19), (10, 10), (15, 16), (18, 13), (21, 19)], fill=pen.colour)
    pen.ellipse(15, 6, 19, 10, fill=(237, 212, 0), width=0)


def g_image(pen):
    picture(pen)


def g_open_image(pen):
    picture(pen)
    pen.poly([(13, 13), (23, 13), (23, 23), (13, 23)], fill=(252, 233, 79), outline=INK)


def g_save_image(pen):
    picture(pen)
    pen.box(14, 14, 23, 23, fill=INK, width=0)
    pen.box(16, 14, 21, 17, fill=PAPER, width=0)


def g_crop(pen):
    pen.line([(6, 2), (6, 18), (22, 18)], fill=INK, width=SUPER * 2)
    pen.line([(2, 6), (18, 6), (18, 22)], fill=pen.colour, width=SUPER * 2)


def g_rename(pen):
    pen.box(2, 7, 22, 17, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(6, 10), (12, 10)], width=SUPER * 2)
    pen.line([(9, 10), (9, 15)], width=SUPER * 2)
    pen.line([(15, 5), (15, 19)], fill=INK, width=SUPER)


def g_align(pen, spot):
    pen.box(3, 3, 21, 21, outline=INK, width=SUPER)
    x = {"left": 6, "center": 12, "right": 18}[spot[1]]
    y = {"top": 6, "center": 12, "bottom": 18}[spot[0]]
    pen.box(x - 3, y - 3, x + 3, y + 3, fill=pen.colour, width=0)


def g_align_dialog(pen):
    pen.line([(12, 2), (12, 22)], fill=INK, width=SUPER)
    pen.line([(2, 12), (22, 12)], fill=INK, width=SUPER)
    pen.box(6, 6, 18, 18, outline=pen.colour, width=SUPER * 2)


def g_edit_image(pen):
    picture(pen)
    pen.line([(12, 22), (22, 12)], fill=(237, 212, 0), width=SUPER * 3)


def g_channels(pen):
    pen.ellipse(3, 3, 15, 15, fill=(239, 41, 41, 200), width=0)
    pen.ellipse(9, 3, 21, 15, fill=(78, 154, 6, 200), width=0)
    pen.ellipse(6, 9, 18, 21, fill=(52, 101, 164, 200), width=0)


def g_export(pen):
    pen.box(2, 6, 14, 20, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(9, 13), (18, 13)], width=SUPER * 3)
    pen.poly([(23, 13), (17, 7), (17, 19)], fill=pen.colour)


def g_import(pen):
    pen.box(10, 6, 22, 20, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(2, 13), (11, 13)], width=SUPER * 3)
    pen.poly([(16, 13), (10, 7), (10, 19)], fill=pen.colour)


def g_import_project(pen):
    g_open(pen)
    pen.poly([(18, 14), (12, 8), (12, 20)], fill=pen.colour)


def g_frame_sprite(pen):
    pen.box(2, 2, 22, 22, outline=INK, width=SUPER)
    pen.box(7, 7, 17, 17, fill=pen.colour, width=0)


def g_palette(pen):
    colours = [(239, 41, 41), (252, 175, 62), (237, 212, 0), (138, 226, 52),
               (114, 159, 207), (173, 127, 168), (85, 87, 83), (255, 255, 255), pen.colour]
    for i, c in enumerate(colours):
        x, y = 3 + (i % 3) * 6, 3 + (i // 3) * 6
        pen.box(x, y, x + 5, y + 5, fill=c, outline=INK, width=SUPER)


def g_pick(pen):
    pen.line([(4, 20), (15, 9)], fill=INK, width=SUPER * 3)
    pen.ellipse(13, 3, 21, 11, fill=pen.colour, width=0)


def g_fill(pen):
    pen.poly([(4, 10), (12, 2), (20, 10), (12, 18)], fill=pen.colour, outline=INK)
    pen.ellipse(18, 14, 23, 20, fill=pen.colour, width=0)


def g_swap(pen):
    pen.line([(4, 8), (18, 8)], width=SUPER * 2)
    pen.poly([(22, 8), (17, 3), (17, 13)], fill=pen.colour)
    pen.line([(6, 16), (20, 16)], fill=INK, width=SUPER * 2)
    pen.poly([(2, 16), (7, 11), (7, 21)], fill=INK)


def g_advanced(pen):
    pen.ellipse(4, 4, 20, 20, outline=pen.colour, width=SUPER * 4)
    for x0, y0, x1, y1 in ((12, 1, 12, 5), (12, 19, 12, 23), (1, 12, 5, 12), (19, 12, 23, 12)):
        pen.line([(x0, y0), (x1, y1)], width=SUPER * 3)
    pen.ellipse(9, 9, 15, 15, fill=PAPER, width=0)


def g_sound(pen):
    pen.line([(9, 18), (9, 4), (19, 2), (19, 16)], fill=pen.colour, width=SUPER * 2)
    pen.ellipse(3, 15, 10, 21, fill=pen.colour, width=0)
    pen.ellipse(13, 13, 20, 19, fill=pen.colour, width=0)


def g_open_sound(pen):
    g_sound(pen)
    pen.poly([(14, 15), (23, 15), (23, 23), (14, 23)], fill=(252, 233, 79), outline=INK)


def g_save_sound(pen):
    g_sound(pen)
    pen.box(14, 15, 23, 23, fill=INK, width=0)


def g_film(pen):
    pen.box(3, 2, 21, 22, fill=INK, width=0)
    pen.box(7, 4, 17, 11, fill=pen.colour, width=0)
    pen.box(7, 13, 17, 20, fill=pen.colour, width=0)
    for y in (4, 8, 12, 16, 20):
        pen.box(4, y, 5.5, y + 1.5, fill=PAPER, width=0)
        pen.box(18.5, y, 20, y + 1.5, fill=PAPER, width=0)


def g_gif(pen):
    g_film(pen)
    pen.box(12, 14, 23, 23, fill=INK, width=0)
    pen.box(14, 14, 21, 17, fill=PAPER, width=0)


def g_text_mode(pen):
    page(pen, lines=True)


def g_clock(pen):
    pen.ellipse(3, 3, 21, 21, fill=PAPER, outline=pen.colour, width=SUPER * 2)
    pen.line([(12, 7), (12, 12), (16, 15)], fill=INK, width=SUPER * 2)


def g_flip(pen):
    pen.poly([(11, 4), (11, 20), (3, 20)], fill=pen.colour)
    pen.poly([(13, 4), (13, 20), (21, 20)], outline=INK, fill=PAPER)


def g_alpha(pen):
    pen.box(2, 2, 14, 14, fill=pen.colour, width=0)
    pen.box(9, 9, 22, 22, fill=(*pen.colour, 110), width=0)


def clsn(pen, colour, dashed=False):
    pen.box(4, 4, 20, 20, fill=(*colour, 60), outline=colour, width=SUPER * 2)
    if dashed:
        pen.line([(4, 12), (20, 12)], fill=colour, width=SUPER)


def g_clsn1(pen):
    clsn(pen, (204, 0, 0))


def g_clsn2(pen):
    clsn(pen, (32, 74, 135))


def g_clsn1_default(pen):
    clsn(pen, (239, 41, 41), True)


def g_clsn2_default(pen):
    clsn(pen, (114, 159, 207), True)


def g_clsn_add1(pen):
    clsn(pen, (204, 0, 0))
    badge_plus(pen, 17, 17)


def g_clsn_add2(pen):
    clsn(pen, (32, 74, 135))
    badge_plus(pen, 17, 17)


def g_clsn_delete(pen):
    clsn(pen, (85, 87, 83))
    pen.line([(13, 13), (22, 22)], fill=(204, 0, 0), width=SUPER * 3)
    pen.line([(22, 13), (13, 22)], fill=(204, 0, 0), width=SUPER * 3)


def g_clsn_type(pen):
    pen.box(2, 2, 14, 14, outline=(204, 0, 0), width=SUPER * 2)
    pen.box(10, 10, 22, 22, outline=(32, 74, 135), width=SUPER * 2)


def g_clsn_prev(pen):
    clsn(pen, (85, 87, 83))
    pen.poly([(9, 12), (15, 7), (15, 17)], fill=pen.colour)


def g_axis(pen):
    pen.line([(12, 2), (12, 22)], fill=pen.colour, width=SUPER * 2)
    pen.line([(2, 12), (22, 12)], fill=pen.colour, width=SUPER * 2)
    pen.ellipse(9, 9, 15, 15, outline=INK, width=SUPER)


def g_cross(pen):
    pen.line([(6, 6), (18, 18)], fill=pen.colour, width=SUPER * 2)
    pen.line([(18, 6), (6, 18)], fill=pen.colour, width=SUPER * 2)


def g_sprite_cross(pen):
    pen.box(7, 7, 17, 17, outline=INK, width=SUPER)
    pen.line([(12, 2), (12, 22)], fill=pen.colour, width=SUPER * 2)
    pen.line([(2, 12), (22, 12)], fill=pen.colour, width=SUPER * 2)


def g_anim_cross(pen):
    pen.poly([(12, 5), (19, 12), (12, 19), (5, 12)], outline=INK)
    pen.line([(12, 2), (12, 22)], fill=pen.colour, width=SUPER * 2)
    pen.line([(2, 12), (22, 12)], fill=pen.colour, width=SUPER * 2)


def g_rulers(pen):
    pen.box(2, 2, 22, 7, fill=(252, 233, 79), outline=INK, width=SUPER)
    pen.box(2, 2, 7, 22, fill=(252, 233, 79), outline=INK, width=SUPER)
    for t in (10, 14, 18):
        pen.line([(t, 2), (t, 5)], fill=INK, width=SUPER)
        pen.line([(2, t), (5, t)], fill=INK, width=SUPER)


def g_guides(pen):
    for x in (8, 16):
        pen.line([(x, 2), (x, 22)], fill=pen.colour, width=SUPER)
    for y in (8, 16):
        pen.line([(2, y), (22, y)], fill=pen.colour, width=SUPER)


def zoom(pen, sign):
    pen.ellipse(2, 2, 16, 16, fill=(230, 240, 250), outline=pen.colour, width=SUPER * 2)
    pen.line([(15, 15), (22, 22)], fill=INK, width=SUPER * 3)
    if sign in "+-":
        pen.line([(5.5, 9), (12.5, 9)], fill=INK, width=SUPER * 2)
    if sign == "+":
        pen.line([(9, 5.5), (9, 12.5)], fill=INK, width=SUPER * 2)
    if sign == "1":
        pen.line([(9, 5.5), (9, 12.5)], fill=INK, width=SUPER * 2)
        pen.line([(7, 7), (9, 5.5)], fill=INK, width=SUPER * 2)


def g_zoom_in(pen):
    zoom(pen, "+")


def g_zoom_out(pen):
    zoom(pen, "-")


def g_zoom_reset(pen):
    zoom(pen, "1")


def g_tree(pen):
    pen.box(3, 3, 9, 8, fill=pen.colour, width=0)
    pen.line([(6, 8), (6, 19), (12, 19)], fill=INK, width=SUPER)
    pen.line([(6, 12), (12, 12)], fill=INK, width=SUPER)
    pen.box(12, 10, 20, 14, fill=pen.colour, width=0)
    pen.box(12, 17, 20, 21, fill=pen.colour, width=0)


def g_goto(pen):
    page(pen, lines=True)
    pen.poly([(2, 14), (9, 9), (9, 19)], fill=(204, 0, 0))


def g_next_error(pen):
    pen.ellipse(2, 2, 14, 14, fill=(204, 0, 0), width=0)
    pen.line([(8, 5), (8, 9)], fill=(255, 255, 255), width=SUPER * 2)
    pen.poly([(14, 13), (22, 18), (14, 23)], fill=INK)


def g_prev_error(pen):
    pen.ellipse(10, 2, 22, 14, fill=(204, 0, 0), width=0)
    pen.line([(16, 5), (16, 9)], fill=(255, 255, 255), width=SUPER * 2)
    pen.poly([(10, 13), (2, 18), (10, 23)], fill=INK)


def g_next_deprecation(pen):
    pen.ellipse(2, 2, 14, 14, fill=(237, 212, 0), width=0)
    pen.poly([(14, 13), (22, 18), (14, 23)], fill=INK)


def g_prev_deprecation(pen):
    pen.ellipse(10, 2, 22, 14, fill=(237, 212, 0), width=0)
    pen.poly([(10, 13), (2, 18), (10, 23)], fill=INK)


def g_comment(pen):
    pen.line([(4, 20), (10, 4)], width=SUPER * 2)
    pen.line([(12, 20), (18, 4)], width=SUPER * 2)


def g_states_list(pen):
    g_list(pen)
    pen.box(17, 15, 23, 23, fill=(204, 0, 0), width=0)


def g_text_bar(pen):
    window(pen)
    pen.box(2, 17, 22, 21, fill=pen.colour, width=0)


def g_variable(pen):
    pen.box(2, 5, 22, 19, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(5, 9), (9, 15), (13, 9)], width=SUPER * 2)
    pen.line([(15, 12), (20, 12)], fill=INK, width=SUPER * 2)


def g_log(pen):
    page(pen, lines=True)
    pen.ellipse(12, 12, 22, 22, fill=PAPER, outline=pen.colour, width=SUPER * 2)


def g_palfx(pen):
    g_palette(pen)
    pen.poly([(14, 14), (23, 14), (18, 23)], fill=(237, 212, 0), outline=INK)


def g_offset(pen):
    pen.box(2, 2, 12, 12, outline=INK, width=SUPER)
    pen.box(10, 10, 21, 21, fill=pen.colour, width=0)


def g_throw(pen):
    pen.ellipse(3, 3, 11, 11, fill=pen.colour, width=0)
    pen.line([(7, 12), (17, 20)], fill=INK, width=SUPER * 2)
    pen.poly([(22, 22), (14, 21), (20, 15)], fill=INK)


def g_options(pen):
    g_advanced(pen)


def g_script(pen):
    page(pen)
    pen.line([(8, 11), (11, 14), (8, 17)], width=SUPER * 2)
    pen.line([(12, 18), (17, 18)], width=SUPER * 2)


def g_bug(pen):
    pen.ellipse(6, 6, 18, 22, fill=pen.colour, width=0)
    pen.ellipse(8, 2, 16, 9, fill=INK, width=0)
    for y in (11, 15, 19):
        pen.line([(2, y), (22, y)], fill=INK, width=SUPER)


def g_about(pen):
    pen.ellipse(2, 2, 22, 22, fill=pen.colour, width=0)
    pen.box(11, 10, 13, 18, fill=(255, 255, 255), width=0)
    pen.box(11, 6, 13, 8, fill=(255, 255, 255), width=0)


def g_exit(pen):
    pen.box(3, 2, 13, 22, fill=(143, 89, 2), outline=INK, width=SUPER)
    pen.line([(11, 12), (19, 12)], width=SUPER * 3)
    pen.poly([(23, 12), (18, 7), (18, 17)], fill=pen.colour)


def g_backup(pen):
    disk(pen)
    pen.ellipse(12, 12, 23, 23, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(17.5, 14.5), (17.5, 17.5), (20, 19)], fill=INK, width=SUPER)


def g_load_backup(pen):
    g_open(pen)
    pen.ellipse(12, 12, 23, 23, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(17.5, 14.5), (17.5, 17.5), (20, 19)], fill=INK, width=SUPER)


def g_translate(pen):
    pen.box(2, 3, 15, 13, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(5, 7), (12, 7)], fill=pen.colour, width=SUPER)
    pen.line([(5, 10), (10, 10)], fill=pen.colour, width=SUPER)
    pen.box(9, 11, 22, 21, fill=pen.colour, outline=INK, width=SUPER)
    pen.line([(12, 15), (19, 15)], fill=PAPER, width=SUPER)
    pen.line([(12, 18), (17, 18)], fill=PAPER, width=SUPER)


def g_run(pen):
    pen.ellipse(2, 2, 22, 22, fill=(78, 154, 6), width=0)
    pen.poly([(9, 6), (18, 12), (9, 18)], fill=(255, 255, 255))


def g_book(pen):
    pen.poly([(2, 4), (11, 6), (11, 22), (2, 20)], fill=PAPER, outline=INK)
    pen.poly([(22, 4), (13, 6), (13, 22), (22, 20)], fill=pen.colour, outline=INK)


def g_definitions(pen):
    page(pen, lines=True)


def g_commands(pen):
    pen.box(2, 6, 22, 18, fill=(211, 215, 207), outline=INK, width=SUPER)
    for x in (6, 11, 16):
        pen.ellipse(x - 2, 10, x + 2, 14, fill=pen.colour, width=0)


def g_states(pen):
    pen.box(2, 2, 10, 8, fill=pen.colour, width=0)
    pen.box(14, 16, 22, 22, fill=pen.colour, width=0)
    pen.line([(6, 8), (6, 19), (14, 19)], fill=INK, width=SUPER * 2)


def g_thumbnails(pen):
    for x in (3, 13):
        for y in (3, 13):
            pen.box(x, y, x + 8, y + 8, fill=pen.colour, outline=INK, width=SUPER)


def g_thumb_add(pen):
    g_thumbnails(pen)
    badge_plus(pen, 17, 17)


def g_thumb_add_all(pen):
    g_thumbnails(pen)
    badge_plus(pen, 7, 17)
    badge_plus(pen, 17, 17)


def g_organizer(pen):
    g_list(pen)
    pen.poly([(16, 14), (22, 19), (16, 24)], fill=INK)


def g_check(pen):
    pen.line([(4, 12), (10, 18), (20, 5)], width=SUPER * 3)


def g_duplicate_group(pen):
    g_copy(pen)
    badge_plus(pen, 18, 18)


def g_delete_group(pen):
    g_delete_all(pen)


def g_remap(pen):
    g_palette(pen)
    pen.poly([(14, 14), (23, 18.5), (14, 23)], fill=INK)


def g_clear_unused(pen):
    g_palette(pen)
    pen.line([(13, 13), (22, 22)], fill=(204, 0, 0), width=SUPER * 3)


def g_delete_duplicates(pen):
    g_copy(pen)
    pen.line([(11, 11), (19, 19)], fill=(204, 0, 0), width=SUPER * 3)


def g_apply_sprite(pen):
    picture(pen)
    pen.box(14, 14, 23, 23, fill=(173, 40, 140), outline=INK, width=SUPER)


def g_apply_group(pen):
    g_thumbnails(pen)
    pen.box(14, 14, 23, 23, fill=(173, 40, 140), outline=INK, width=SUPER)


def g_count(pen):
    g_palette(pen)
    pen.box(14, 14, 23, 23, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(16, 18.5), (21, 18.5)], fill=INK, width=SUPER)


def g_time(pen):
    g_clock(pen)


def snippet(pen):
    pen.box(2, 3, 18, 21, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(8, 7), (5, 12), (8, 17)], width=SUPER * 2)
    pen.line([(12, 7), (15, 12), (12, 17)], width=SUPER * 2)


def g_snippet_insert(pen):
    snippet(pen)
    pen.poly([(15, 14), (23, 18.5), (15, 23)], fill=INK)


def g_snippet_new(pen):
    snippet(pen)
    badge_plus(pen, 18, 18)


def g_snippet_edit(pen):
    snippet(pen)
    pen.line([(13, 22), (22, 13)], fill=INK, width=SUPER * 3)


def g_template_edit(pen):
    g_states(pen)
    pen.line([(13, 22), (22, 13)], fill=INK, width=SUPER * 3)


def g_statedef(pen):
    pen.box(3, 3, 21, 21, fill=PAPER, outline=INK, width=SUPER)
    pen.box(3, 3, 21, 9, fill=pen.colour, outline=INK, width=SUPER)
    pen.line([(7, 14), (17, 14)], fill=INK, width=SUPER)
    pen.line([(7, 18), (14, 18)], fill=INK, width=SUPER)


def g_controller(pen):
    pen.ellipse(5, 5, 19, 19, fill=pen.colour, outline=INK, width=SUPER)
    pen.ellipse(10, 10, 14, 14, fill=PAPER, width=0)


def g_quote(pen):
    pen.box(2, 4, 22, 16, fill=PAPER, outline=INK, width=SUPER)
    pen.poly([(6, 16), (11, 16), (6, 21)], fill=INK)
    pen.line([(6, 8), (18, 8)], fill=pen.colour, width=SUPER)
    pen.line([(6, 12), (14, 12)], fill=pen.colour, width=SUPER)


def g_gradient(pen):
    for i in range(6):
        v = 40 + i * 40
        pen.box(3 + i * 3, 4, 6 + i * 3, 20, fill=(v, v, v), width=0)
    pen.box(3, 4, 21, 20, outline=INK, width=SUPER)


def g_invert(pen):
    pen.box(3, 3, 21, 21, fill=PAPER, outline=INK, width=SUPER)
    pen.poly([(3, 21), (21, 3), (21, 21)], fill=pen.colour)


def g_grayscale(pen):
    for i in range(9):
        v = 30 + i * 27
        x, y = 3 + (i % 3) * 6, 3 + (i // 3) * 6
        pen.box(x, y, x + 5, y + 5, fill=(v, v, v), outline=INK, width=SUPER)


def g_optimize(pen):
    picture(pen)
    pen.box(13, 13, 23, 23, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(15, 18), (17.5, 21), (21.5, 15)], fill=pen.colour, width=SUPER * 2)


def g_gen_palette(pen):
    pen.box(1, 2, 11, 10, fill=(200, 225, 245), outline=INK, width=SUPER)
    pen.box(4, 5, 14, 13, fill=(200, 225, 245), outline=INK, width=SUPER)
    pen.poly([(15, 9), (19, 13), (15, 17)], fill=INK)
    for i, c in enumerate([(239, 41, 41), (138, 226, 52), (114, 159, 207), pen.colour]):
        x, y = 13 + (i % 2) * 5, 14 + (i // 2) * 5
        pen.box(x, y, x + 4, y + 4, fill=c, outline=INK, width=SUPER)


def g_insert_palette(pen):
    picture(pen)
    for i, c in enumerate([(239, 41, 41), (138, 226, 52), (114, 159, 207), (237, 212, 0)]):
        x, y = 13 + (i % 2) * 5, 13 + (i // 2) * 5
        pen.box(x, y, x + 5, y + 5, fill=c, outline=INK, width=SUPER)


def g_adapt(pen):
    picture(pen)
    pen.line([(12, 22), (22, 22), (22, 12)], fill=INK, width=SUPER * 2)
    pen.poly([(12, 22), (17, 17), (17, 22)], fill=INK)


def g_add_colors(pen):
    g_palette(pen)
    badge_plus(pen, 18, 18)


def g_commit(pen):
    g_palette(pen)
    pen.line([(10, 17), (14, 21), (22, 10)], fill=(78, 154, 6), width=SUPER * 3)


def g_commit_sprite(pen):
    picture(pen)
    pen.line([(10, 17), (14, 21), (22, 10)], fill=(78, 154, 6), width=SUPER * 3)


def g_save_group(pen):
    disk(pen)
    pen.box(13, 13, 23, 23, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(15, 18), (21, 18)], fill=INK, width=SUPER)
    pen.line([(18, 15), (18, 21)], fill=INK, width=SUPER)


def g_reset(pen):
    pen.line([(6, 6), (18, 18)], fill=(204, 0, 0), width=SUPER * 3)
    pen.line([(18, 6), (6, 18)], fill=(204, 0, 0), width=SUPER * 3)


def g_transfer(pen, to_left, colours):
    pen.box(2, 6, 8, 18, fill=pen.colour if colours else PAPER, outline=INK, width=SUPER)
    pen.box(16, 6, 22, 18, fill=pen.colour if colours else PAPER, outline=INK, width=SUPER)
    if to_left:
        pen.line([(11, 12), (15, 12)], fill=INK, width=SUPER * 2)
        pen.poly([(9, 12), (13, 8), (13, 16)], fill=INK)
    else:
        pen.line([(9, 12), (13, 12)], fill=INK, width=SUPER * 2)
        pen.poly([(15, 12), (11, 8), (11, 16)], fill=INK)


def g_selection_left(pen):
    g_transfer(pen, True, False)


def g_selection_right(pen):
    g_transfer(pen, False, False)


def g_colors_left(pen):
    g_transfer(pen, True, True)


def g_colors_right(pen):
    g_transfer(pen, False, True)


# The image editor's tools and layers.

def g_move_canvas(pen):
    pen.line([(12, 5), (12, 19)], width=SUPER * 2)
    pen.line([(5, 12), (19, 12)], width=SUPER * 2)
    for tip, a, b in (((12, 1), (8, 6), (16, 6)), ((12, 23), (8, 18), (16, 18)),
                      ((1, 12), (6, 8), (6, 16)), ((23, 12), (18, 8), (18, 16))):
        pen.poly([tip, a, b], fill=pen.colour)


def g_rect_select(pen):
    for x0, x1 in ((3, 7), (10, 14), (17, 21)):
        pen.line([(x0, 4), (x1, 4)], fill=INK, width=SUPER * 2)
        pen.line([(x0, 20), (x1, 20)], fill=INK, width=SUPER * 2)
    for y0, y1 in ((7, 10), (14, 17)):
        pen.line([(3, y0), (3, y1)], fill=INK, width=SUPER * 2)
        pen.line([(21, y0), (21, y1)], fill=INK, width=SUPER * 2)


def g_free_select(pen):
    pen.line([(6, 16), (3, 10), (6, 4), (14, 3), (21, 7), (20, 14), (13, 17), (8, 17)], fill=INK, width=SUPER * 2)
    pen.line([(8, 17), (7, 21), (10, 23)], width=SUPER * 2)


def pencil(pen, tip):
    pen.poly([(16, 3), (21, 8), (9, 20), (4, 15)], fill=(237, 212, 0), outline=INK)
    pen.poly([(4, 15), (9, 20), (2, 22)], fill=tip)


def g_pen(pen):
    pencil(pen, pen.colour)


def g_remap_pen(pen):
    pencil(pen, pen.colour)
    pen.poly([(14, 16), (23, 19.5), (14, 23)], fill=INK)


def g_eraser(pen):
    pen.poly([(13, 3), (22, 12), (13, 21), (4, 12)], fill=(252, 175, 175), outline=INK)
    pen.poly([(4, 12), (8.5, 7.5), (17.5, 16.5), (13, 21)], fill=pen.colour)
    pen.line([(13, 21), (22, 21)], fill=INK, width=SUPER)


def g_bucket(pen):
    pen.poly([(3, 10), (11, 3), (19, 11), (11, 19)], fill=PAPER, outline=INK)
    pen.poly([(3, 10), (19, 11), (11, 19)], fill=pen.colour)
    pen.ellipse(18, 15, 23, 21, fill=pen.colour, width=0)


def g_split_view(pen):
    pen.box(2, 4, 22, 20, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(10, 4), (10, 20)], fill=INK, width=SUPER)
    pen.box(4, 9, 8, 14, fill=pen.colour, width=0)
    pen.box(12, 7, 20, 17, fill=pen.colour, width=0)


def g_properties(pen):
    picture(pen)
    pen.box(13, 13, 23, 23, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(16, 16), (20, 16)], fill=INK, width=SUPER)
    pen.line([(16, 20), (20, 20)], fill=INK, width=SUPER)


def g_resize(pen):
    pen.box(2, 10, 12, 20, fill=PAPER, outline=INK, width=SUPER)
    pen.line([(10, 12), (20, 4)], fill=pen.colour, width=SUPER * 2)
    pen.poly([(22, 2), (14, 3), (21, 10)], fill=pen.colour)


def g_rotate(pen):
    pen.draw.arc([pen.p(4, 4), pen.p(20, 20)], 200, 520 - 90, fill=pen.colour, width=SUPER * 2)
    pen.poly([(16, 2), (23, 6), (16, 10)], fill=pen.colour)


def layer_stack(pen):
    pen.poly([(12, 12), (22, 16), (12, 20), (2, 16)], fill=(211, 215, 207), outline=INK)
    pen.poly([(12, 6), (22, 10), (12, 14), (2, 10)], fill=pen.colour, outline=INK)


def g_layer_add(pen):
    layer_stack(pen)
    badge_plus(pen, 18, 5)


def g_layer_delete(pen):
    layer_stack(pen)
    pen.line([(15, 1), (22, 8)], fill=(204, 0, 0), width=SUPER * 2)
    pen.line([(22, 1), (15, 8)], fill=(204, 0, 0), width=SUPER * 2)


def g_layer_clone(pen):
    layer_stack(pen)
    pen.poly([(12, 1), (20, 4), (12, 7), (4, 4)], fill=pen.colour, outline=INK)


def g_merge(pen):
    pen.line([(5, 2), (12, 9), (19, 2)], fill=INK, width=SUPER * 2)
    pen.poly([(7, 9), (17, 9), (12, 14)], fill=INK)
    pen.poly([(12, 14), (22, 18), (12, 22), (2, 18)], fill=pen.colour, outline=INK)


def g_palette_new(pen):
    g_palette(pen)
    badge_plus(pen, 18, 18)


def g_merge_all(pen):
    g_merge(pen)
    pen.line([(12, 1), (12, 8)], fill=INK, width=SUPER * 2)


# Which pictogram each key shows ----------------------------------------------

EXACT = {
    "quick_search_regexp": "search_regexp", "quick_search_case": "search_case",
    "quick_search_backward": "search_backward", "quick_search_circular": "search_circular",
    "file_new": "new", "file_open": "open", "file_close": "close", "file_close_all": "close_all",
    "file_close_others": "close_all", "file_save": "save", "file_saveas": "saveas",
    "file_backup": "backup", "file_load_backup": "load_backup", "file_run_mugen": "run",
    "file_exit": "exit", "edit_undo": "undo", "edit_redo": "redo", "edit_cut": "cut",
    "edit_copy": "copy", "edit_paste": "paste", "edit_find_replace": "find",
    "edit_find_replace_multi": "find_multi", "view_left_panel": "panel_left",
    "view_right_panel": "panel_right", "view_organizer": "organizer", "view_actions": "list",
    "view_calculator": "calculator", "view_clipboard": "clipboard", "view_issues": "issues",
    "tools_options": "options", "tools_script_editor": "script", "help_reportbug": "bug",
    "help_about": "about",
    "editor_def": "definitions", "editor_sff": "image", "editor_air": "film", "editor_cmd": "commands",
    "editor_st": "states", "editor_snd": "sound", "ref_docs": "book",
    "view_sctrl_list": "states_list", "view_text_bar": "text_bar", "txt_goto": "goto",
    "txt_next_error": "next_error", "txt_prev_error": "prev_error",
    "txt_next_deprecation": "next_deprecation", "txt_prev_deprecation": "prev_deprecation",
    "txt_comment": "comment", "view_center_axis": "axis", "view_extra_cross": "cross",
    "view_rulers": "rulers", "view_guide_lines": "guides", "view_clsn1": "clsn1", "view_clsn2": "clsn2",
    "view_default_clsn1": "clsn1_default", "view_default_clsn2": "clsn2_default",
    "view_zoomreset": "zoom_reset", "view_zoomout": "zoom_out", "view_zoomin": "zoom_in",
    "spr_openimg": "open_image", "spr_saveimg": "save_image", "spr_saveimg_aligned": "save_image",
    "spr_crop": "crop", "spr_cropall": "crop", "spr_align": "align_dialog", "spr_edit_img": "edit_image",
    "spr_split_channels": "channels", "spr_frame_spr": "frame_sprite",
    "pal_clear": "delete_all", "pal_clear_unused": "clear_unused", "pal_delete_duplicates": "delete_duplicates",
    "pal_switch_count": "count", "pal_remap": "remap", "pal_undo": "undo", "pal_redo": "redo",
    "pal_switch_color": "swap", "pal_pick_color": "pick", "pal_set_color": "fill",
    "pal_apply_sprite": "apply_sprite", "pal_apply_group": "apply_group", "pal_advanced": "advanced",
    "st_var_list": "variable", "st_var_log": "log", "st_palfx": "palfx", "st_offset": "offset",
    "st_throw": "throw", "org_up": "up", "org_down": "down", "org_up_10": "up10", "org_down_10": "down10",
    "org_top": "top", "org_bottom": "bottom", "org_auto": "auto", "org_palette": "palette",
    "snd_openwav": "open_sound", "snd_savewav": "save_sound", "snd_play": "play", "snd_play_loop": "play_loop",
    "snd_stop": "stop", "air_text_mode": "text_mode", "air_text_full": "text_mode", "air_edit_text": "text_mode",
    "air_save_gif": "gif", "air_play": "play", "air_stop": "stop", "air_frame_add": "plus",
    "air_frame_delete": "minus", "air_frameall_time": "time", "air_frameall_flip": "flip",
    "air_frameall_trans": "alpha", "air_frame_align": "align_dialog", "air_clsn_add1": "clsn_add1",
    "air_clsn_add2": "clsn_add2", "air_clsn_del": "clsn_delete", "air_clsn_delall": "clsn_delete",
    "air_clsn_delall_anim": "delete_all", "air_clsn_type": "clsn_type", "air_clsn_default": "clsn1_default",
    "air_clsn_prev": "clsn_prev", "air_clsn_allinst": "clsn_type",
    "thumb_add": "thumb_add", "thumb_add_all": "thumb_add_all", "thumb_new": "new", "thumb_new_all": "thumb_add_all",
    "thumb_save": "save", "view_script_bar": "text_bar", "code_snippet_insert": "snippet_insert",
    "code_snippet_new": "snippet_new", "code_snippet_edit": "snippet_edit", "st_sctrl_edit": "template_edit",
    "st_info": "about", "st_anim": "film", "st_const": "list", "st_quote": "quote", "st_commands": "commands",
    "st_command": "commands", "st_files": "open",
    "view_attack_clsn": "clsn1", "view_collision_clsn": "clsn2", "view_spr_cross": "sprite_cross",
    "view_anim_cross": "anim_cross",
}
# The advanced palette editor's and the script editor's own commands, outside the main window's list.
DIALOG_ACTIONS = {
    "advpal_open": "open", "advpal_save": "save", "advpal_zoom_out": "zoom_out", "advpal_zoom_in": "zoom_in",
    "advpal_open_img": "open_image", "advpal_save_img": "save_image", "advpal_switch_pos": "swap",
    "advpal_gradient": "gradient", "advpal_set_color": "fill", "advpal_del_duplicate": "delete_duplicates",
    "advpal_add_diff": "add_colors", "advpal_optimize": "optimize", "advpal_auto_sort": "auto",
    "advpal_grayscale": "grayscale", "advpal_gen_pal_imgs": "gen_palette", "advpal_insert_pal_imgs": "insert_palette",
    "advpal_undo": "undo", "advpal_redo": "redo", "advpal_adapt_image": "adapt", "advpal_invert_all": "invert",
    "advpal_save_grpidx": "save_group", "advpal_commit_changes": "commit",
    "advpal_commit_spr_changes": "commit_sprite", "advpal_pick_color": "pick", "advpal_effect_apply": "check",
    "advpal_huesat_reset": "reset", "advpal_huesat_apply": "check", "advpal_rgb_reset": "reset",
    "advpal_rgb_apply": "check", "advpal_selto_left": "selection_left", "advpal_selto_right": "selection_right",
    "advpal_colto_left": "colors_left", "advpal_colto_right": "colors_right",
    "script_new": "new", "script_open": "open", "script_save": "save", "script_saveas": "saveas",
    "script_run": "run", "script_translate": "translate",
}
# The image editor window's own commands.
IMGEDIT_ACTIONS = {
    "imgedit_canvasmove": "move_canvas", "imgedit_rectsel": "rect_select", "imgedit_freesel": "free_select",
    "imgedit_picker": "pick", "imgedit_pen": "pen", "imgedit_remap_pen": "remap_pen", "imgedit_eraser": "eraser",
    "imgedit_paintbucket": "bucket", "imgedit_new": "new", "imgedit_open": "open_image", "imgedit_save": "save",
    "imgedit_saveas": "saveas", "imgedit_savespr": "commit_sprite", "imgedit_undo": "undo", "imgedit_redo": "redo",
    "imgedit_view_original": "split_view", "imgedit_zoom_actual": "zoom_reset", "imgedit_zoom_out": "zoom_out",
    "imgedit_zoom_in": "zoom_in", "imgedit_image_properties": "properties", "imgedit_image_resize": "resize",
    "imgedit_image_rotate": "rotate", "imgedit_image_crop": "crop", "imgedit_layer_add": "layer_add",
    "imgedit_layer_del": "layer_delete", "imgedit_layer_clone": "layer_clone", "imgedit_layer_mergevis": "merge",
    "imgedit_layer_mergeall": "merge_all", "imgedit_palette_new": "palette_new", "imgedit_palette_open": "open",
    "imgedit_palette_save": "save", "imgedit_palette_edit": "advanced",
}
EXACT.update(DIALOG_ACTIONS)
EXACT.update(IMGEDIT_ACTIONS)
SUFFIX = [
    ("_new", "new"), ("_open", "open"), ("_saveas", "saveas"), ("_save", "save"), ("_add", "plus"),
    ("_delete_grp", "delete_group"), ("_delete", "delete"), ("_duplicate", "duplicate_group"),
    ("_rename_grp", "rename"), ("_export", "export"), ("_import_proj", "import_project"),
    ("_import", "import"), ("_prev_grp", "left"), ("_next_grp", "right"), ("_pos_left", "left"),
    ("_pos_up", "up"), ("_pos_right", "right"), ("_pos_down", "down"),
]


def family(key):
    if key.startswith("st_") and key[3:] in STATEDEF_COLOURS:
        return STATEDEF_COLOURS[key[3:]]
    return FAMILY.get(key.split("_")[0], FAMILY["edit"])


def controller_names():
    """The state controllers of the shipped vocabulary, lower case as the outline keeps them."""
    import xml.etree.ElementTree as ElementTree
    tree = ElementTree.parse(os.path.join(ROOT, "data", "syntax_mugen.xml"))
    return sorted({c.get("name").lower() for c in tree.getroot().iter("state_controller")})


def outline_keys(taken):
    keys = ["st_" + kind for kind in STATEDEF_TYPES + OUTLINE_SECTIONS]
    keys += ["st_" + name for name in controller_names()]
    # An action key wins: the outline never shows an action's kind.
    return [key for key in keys if key not in taken]


def pictogram(key):
    if key in EXACT:
        return EXACT[key]
    if key.startswith("st_") and key[3:] in STATEDEF_COLOURS:
        return "statedef"
    if key.startswith("st_") and key[3:] in OUTLINE_CONTROLLERS:
        return "controller"
    if "_align_" in key:
        return "align_" + key.split("_align_")[1]
    for suffix, name in SUFFIX:
        if key.endswith(suffix):
            return name
    raise SystemExit("no pictogram for " + key)


OUTLINE_CONTROLLERS = set(controller_names())
# The quick-find bar's option toggles, which are no actions.
QUICK_FIND_KEYS = ["quick_search_regexp", "quick_search_case", "quick_search_backward", "quick_search_circular"]

ALIGN_SPOTS = {
    "topleft": ("top", "left"), "topright": ("top", "right"), "bottomleft": ("bottom", "left"),
    "bottomright": ("bottom", "right"), "topcenter": ("top", "center"), "bottomcenter": ("bottom", "center"),
    "centercenter": ("center", "center"), "centerleft": ("center", "left"), "centerright": ("center", "right"),
}


def draw(name, colour, size):
    pen = Pen(size, colour)
    if name.startswith("align_") and name != "align_dialog":
        g_align(pen, ALIGN_SPOTS[name[len("align_"):]])
    else:
        globals()["g_" + name](pen)
    return pen.result()


def main():
    os.makedirs(OUT, exist_ok=True)
    for old in os.listdir(OUT):
        if old.endswith(".ico"):
            os.remove(os.path.join(OUT, old))
    entries = []
    made = set()
    for key in ACTION_KEYS + list(DIALOG_ACTIONS) + list(IMGEDIT_ACTIONS) + QUICK_FIND_KEYS + outline_keys(
            set(ACTION_KEYS)):
        name = pictogram(key)
        colour = family(key)
        file = "%s_%02x%02x%02x.ico" % (name, *colour)
        if file not in made:
            small, large = draw(name, colour, 16), draw(name, colour, 24)
            large.save(os.path.join(OUT, file), format="ICO", sizes=[(24, 24), (16, 16)], append_images=[small])
            made.add(file)
        entries.append((key, file))
    with open(os.path.join(OUT, "Iconset.xml"), "w", newline="\n") as xml:
        xml.write("<!DOCTYPE OBRIconsetML>\n<iconset>\n")
        for key, file in entries:
            xml.write('    <icon name="%s" file="%s"/>\n' % (key, file))
        xml.write("</iconset>\n")
    print("%d keys, %d icons in %s" % (len(entries), len(made), OUT))


if __name__ == "__main__":
    main()
