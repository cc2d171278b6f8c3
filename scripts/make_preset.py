#!/usr/bin/env python3
"""Lays out the "Classic" interface preset: the toolbars' buttons and every
panel control on its page, top to bottom, in the order of
interface_controls.PAGES. Writes data/presets/Classic.xml.

    python3 scripts/make_preset.py          # rewrites data/presets/Classic.xml
    python3 scripts/make_preset.py --check  # fails when it is out of date

Sizes are for 96 dots per inch; the program scales them for the screen. A
side panel is 220 wide and its pages start below a 30 pixel title band, with
2 pixels of margin, so a page is 216 wide.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from generated import CHECK, emit, finish  # noqa: E402
from interface_controls import EDITOR_SWITCHES, PAGES  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "data", "presets", "Classic.xml")

LEFT = 4
WIDTH = 208
BUTTON = 24
BUTTON_STEP = 26
ROW = 22
GAP = 4
LABEL_WIDTH = 84
HALF_LABEL = 42
# Captions of fields short enough to share a row with another.
HALF = {"air_frame_grp_lb", "air_frame_num_lb", "air_frame_xaxis_lb", "air_frame_yaxis_lb",
        "air_frame_transsrc_lb", "air_frame_transdst_lb", "air_frame_xscale_lb", "air_frame_yscale_lb"}
TALL = {"tree": 520, "list": 520, "palette": 208}
# Labels that show more than one line of text, by their number of lines.
LABEL_LINES = {"spr_link_lb": 2, "spr_info_lb": 2, "snd_info_lb": 4}
# Taller views where a page has room.
VIEW_HEIGHT = {"thumb_view": 440, "org_list": 560}

TOOLBARS = [
    ("main", 24, ["file_new", "file_open", "file_save", "file_saveas", None, "edit_undo", "edit_redo", None,
                  "edit_cut", "edit_copy", "edit_paste", None, "edit_find_replace", None] + EDITOR_SWITCHES
     + [None, "file_run_mugen"]),
    ("extra", 16, ["view_left_panel", "view_right_panel", "view_organizer", "view_actions", None,
                   "view_calculator", "view_clipboard", "view_issues"]),
    ("definitions", 16, ["def_new", "def_open", "def_save", "def_saveas"]),
    ("sprites", 16, ["spr_new", "spr_open", "spr_save", "spr_saveas", None, "spr_add", "spr_delete",
                     "spr_duplicate", None, "spr_import", "spr_export"]),
    ("animations", 16, ["air_new", "air_open", "air_save", "air_saveas", None, "air_add", "air_delete",
                        "air_duplicate", None, "air_play", "air_stop"]),
    ("commands", 16, ["cmd_new", "cmd_open", "cmd_save", "cmd_saveas"]),
    ("states", 16, ["st_new", "st_open", "st_save", "st_saveas"]),
    ("sounds", 16, ["snd_new", "snd_open", "snd_save", "snd_saveas", None, "snd_play", "snd_play_loop",
                    "snd_stop"]),
    ("text", 16, ["txt_goto", "txt_comment", None, "txt_prev_error", "txt_next_error", "txt_prev_deprecation",
                  "txt_next_deprecation", None, "view_sctrl_list", "view_text_bar"]),
    ("animsprites", 16, ["view_zoomout", "view_zoomreset", "view_zoomin", None, "view_center_axis",
                         "view_extra_cross", "view_rulers", "view_guide_lines", None, "view_attack_clsn", "view_collision_clsn",
                         "view_default_clsn1", "view_default_clsn2"]),
]


def control(name, x, y, w, h, **extra):
    attributes = ['name="%s"' % name, 'position="%d,%d"' % (x, y), 'size="%d,%d"' % (w, h)]
    attributes += ['%s="%s"' % item for item in extra.items()]
    return "        <control %s/>" % " ".join(attributes)


def layout(controls):
    """Returns the control lines and the height the page needs."""
    lines = []
    y = GAP
    i = 0
    while i < len(controls):
        name, kind = controls[i]
        if kind == "action":
            # A run of buttons fills rows of eight.
            column = 0
            while i < len(controls) and controls[i][1] == "action":
                if column == 8:
                    column = 0
                    y += BUTTON_STEP
                lines.append(control(controls[i][0], LEFT + column * BUTTON_STEP, y, BUTTON, BUTTON,
                                     flat="true", icon="16"))
                column += 1
                i += 1
            y += BUTTON_STEP + GAP
            continue
        following = controls[i + 1] if i + 1 < len(controls) else None
        if name in HALF and i + 3 < len(controls) and controls[i + 2][0] in HALF:
            # Two short fields side by side, each with its caption.
            half = WIDTH // 2
            for k in (0, 2):
                x = LEFT + (k // 2) * half
                lines.append(control(controls[i + k][0], x, y, HALF_LABEL, ROW, align="left,center"))
                lines.append(control(controls[i + k + 1][0], x + HALF_LABEL + 2, y, half - HALF_LABEL - 6, ROW))
            y += ROW + GAP
            i += 4
            continue
        if kind == "label" and following and following[0] == name[:-3] and following[1] in (
                "spin", "double", "edit", "combo"):
            # A caption and its field on one row.
            lines.append(control(name, LEFT, y, LABEL_WIDTH, ROW, align="left,center"))
            lines.append(control(following[0], LEFT + LABEL_WIDTH + 4, y, WIDTH - LABEL_WIDTH - 4, ROW))
            y += ROW + GAP
            i += 2
            continue
        if kind == "label" and name == "air_frame_intp":
            # The caption over its four switches, two by two.
            lines.append(control(name, LEFT, y, WIDTH, 18, align="left,center"))
            y += 18 + 2
            for k in range(4):
                check = controls[i + 1 + k][0]
                lines.append(control(check, LEFT + (k % 2) * (WIDTH // 2), y + (k // 2) * (ROW + 2),
                                     WIDTH // 2, ROW))
            y += 2 * (ROW + 2) + GAP
            i += 5
            continue
        if kind == "scroll":
            lines.append(control(name, LEFT, y, WIDTH, 18, orientation="horizontal"))
            y += 18 + 2
        elif kind == "label":
            # Readouts under a scroll bar are centred; other captions start left.
            align = "center,center" if name.endswith("_sel_lb") or name.endswith("_onion_lb") else "left,center"
            height = 18 * LABEL_LINES.get(name, 1)
            lines.append(control(name, LEFT, y, WIDTH, height, align=align))
            y += height + GAP
        elif kind == "check" or kind == "combo" and name == "thumb_grp_list":
            lines.append(control(name, LEFT, y, WIDTH, ROW))
            y += ROW + GAP
        elif kind in TALL:
            height = VIEW_HEIGHT.get(name, TALL[kind])
            lines.append(control(name, LEFT, y, WIDTH, height))
            y += height + GAP
        else:
            lines.append(control(name, LEFT, y, WIDTH, ROW))
            y += ROW + GAP
        i += 1
    return lines, y


def main():
    out = ['<!DOCTYPE OBRPresetML>',
           '<preset stylesheet="Classic" iconset="Classic" colorset="Classic" '
           'panel-metric="220,0,30" extra-metric="220,0,30">']
    for name, size, buttons in TOOLBARS:
        out.append('    <toolbar name="%s" iconsize="%d">' % (name, size))
        for button in buttons:
            out.append("        <separator/>" if button is None else '        <button name="%s"/>' % button)
        out.append("    </toolbar>")
    for page, parent, controls in PAGES:
        lines, height = layout(controls)
        if height > 999:
            raise SystemExit("page %s needs %d pixels" % (page, height))
        out.append('    <panel name="%s" parent="%s">' % (page, parent))
        out.extend(lines)
        out.append("    </panel>")
        if not CHECK:
            print("%-12s %3d controls, %3d pixels high" % (page, len(lines), height))
    out.append("</preset>")
    emit(OUT, "\n".join(out) + "\n")
    finish("make_preset.py")


if __name__ == "__main__":
    main()
