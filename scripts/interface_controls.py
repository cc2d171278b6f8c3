"""The interface's named actions and panel controls, as the icon and preset
scripts lay them out. A control is (name, kind); kinds are those of the panel
controls: "action" (tool button), "label", "scroll", "spin", "double", "check",
"combo", "edit", "list", "tree", "palette".
"""

# The controller's own commands.
CONTROLLER_ACTIONS = [
    "file_new", "file_open", "file_close", "file_close_all", "file_close_others", "file_save",
    "file_saveas", "file_backup", "file_load_backup", "file_run_mugen", "file_exit",
    "edit_undo", "edit_redo", "edit_cut", "edit_copy", "edit_paste", "edit_find_replace",
    "edit_find_replace_multi", "view_left_panel", "view_right_panel", "view_organizer",
    "view_actions", "view_calculator", "view_clipboard", "view_issues", "tools_options",
    "tools_script_editor", "help_reportbug", "help_about",
    "editor_new", "editor_open", "editor_save", "editor_saveas",
]

# The editors' switch actions, in id order.
EDITOR_SWITCHES = ["editor_def", "editor_sff", "editor_air", "editor_cmd", "editor_st", "editor_snd", "ref_docs"]


def actions(*names):
    return [(name, "action") for name in names]


# Panel pages: (page name, parent, controls in reading order). Workspace
# controls stand on the pages of the editors that show that workspace.
TEXT_TOOLS = actions("view_sctrl_list", "view_text_bar", "txt_goto", "txt_next_error", "txt_prev_error",
                     "txt_next_deprecation", "txt_prev_deprecation", "txt_comment")
VIEW_TOOLS = actions("view_zoomout", "view_zoomreset", "view_zoomin", "view_center_axis", "view_extra_cross",
                     "view_rulers", "view_guide_lines", "view_clsn1", "view_clsn2", "view_default_clsn1",
                     "view_default_clsn2")
EDITOR_FILE = ["editor_new", "editor_open", "editor_save", "editor_saveas"]

SPRITES = (
    actions("spr_new", "spr_open", "spr_save", "spr_saveas", "spr_add", "spr_delete", "spr_duplicate",
            "spr_delete_grp", "spr_rename_grp", "spr_openimg", "spr_saveimg", "spr_saveimg_aligned",
            "spr_crop", "spr_cropall", "spr_align", "spr_edit_img", "spr_split_channels", "spr_export",
            "spr_import", "spr_import_proj", "spr_frame_spr")
    + [("spr_sel", "scroll"), ("spr_sel_lb", "label"), ("spr_prev_grp", "action"), ("spr_next_grp", "action"),
       ("spr_grp_lb", "label"), ("spr_grp", "spin"), ("spr_num_lb", "label"), ("spr_num", "spin"),
       ("spr_xaxis_lb", "label"), ("spr_xaxis", "spin"), ("spr_yaxis_lb", "label"), ("spr_yaxis", "spin")]
    + actions("spr_pos_left", "spr_pos_up", "spr_pos_right", "spr_pos_down")
    + actions("spr_align_topleft", "spr_align_topcenter", "spr_align_topright", "spr_align_centerleft",
              "spr_align_centercenter", "spr_align_centerright", "spr_align_bottomleft",
              "spr_align_bottomcenter", "spr_align_bottomright")
    + [("spr_dec_load", "check"), ("spr_trans_color", "check"), ("spr_switch_pal", "check"),
       ("spr_link_lb", "label"), ("spr_info_lb", "label"),
       ("spr_onion_skin", "check"), ("spr_onion_sel", "scroll"), ("spr_onion_lb", "label")]
)

ANIMATIONS = (
    actions("air_new", "air_open", "air_save", "air_saveas", "air_text_mode", "air_add", "air_delete",
            "air_duplicate", "air_edit_text", "air_save_gif", "air_play", "air_stop", "air_import_proj",
            "air_frame_add", "air_frame_delete", "air_frameall_time", "air_frameall_flip",
            "air_frameall_trans", "air_frame_align", "air_clsn_add1", "air_clsn_add2", "air_clsn_del",
            "air_clsn_delall", "air_clsn_delall_anim", "air_clsn_type", "air_clsn_default", "air_clsn_prev",
            "air_clsn_allinst")
    + [("air_sel", "scroll"), ("air_sel_lb", "label"),
       ("air_number_lb", "label"), ("air_number", "spin"), ("air_name_lb", "label"), ("air_name", "edit"),
       ("air_frame_lb", "label"), ("air_frame_sel", "scroll"), ("air_frame_sel_lb", "label"),
       ("air_frame_grp_lb", "label"), ("air_frame_grp", "spin"), ("air_frame_num_lb", "label"),
       ("air_frame_num", "spin"), ("air_frame_xaxis_lb", "label"), ("air_frame_xaxis", "spin"),
       ("air_frame_yaxis_lb", "label"), ("air_frame_yaxis", "spin")]
    + actions("air_pos_left", "air_pos_up", "air_pos_right", "air_pos_down")
    + [("air_frame_time_lb", "label"), ("air_frame_time", "spin"), ("air_frame_flip_lb", "label"),
       ("air_frame_flip", "combo"), ("air_frame_trans_lb", "label"), ("air_frame_trans", "combo"),
       ("air_frame_transsrc_lb", "label"), ("air_frame_transsrc", "spin"), ("air_frame_transdst_lb", "label"),
       ("air_frame_transdst", "spin"), ("air_frame_loop", "check"), ("air_frame_xscale_lb", "label"),
       ("air_frame_xscale", "double"), ("air_frame_yscale_lb", "label"), ("air_frame_yscale", "double"),
       ("air_frame_angle_lb", "label"), ("air_frame_angle", "double"), ("air_frame_intp", "label"),
       ("air_frame_intp_offset", "check"), ("air_frame_intp_blend", "check"), ("air_frame_intp_scale", "check"),
       ("air_frame_intp_angle", "check")]
    # The second copies of the sprite editor's view switches.
    + [("spr_trans_color", "check"), ("spr_onion_skin", "check"), ("spr_onion_sel", "scroll"),
       ("spr_onion_lb", "label")]
)

SOUNDS = (
    actions("snd_new", "snd_open", "snd_save", "snd_saveas", "snd_add", "snd_delete", "snd_duplicate",
            "snd_delete_grp", "snd_rename_grp", "snd_openwav", "snd_savewav", "snd_export", "snd_import",
            "snd_import_proj", "snd_play", "snd_play_loop", "snd_stop")
    + [("snd_sel", "scroll"), ("snd_sel_lb", "label"), ("snd_prev_grp", "action"), ("snd_next_grp", "action"),
       ("snd_grp_lb", "label"), ("snd_grp", "spin"), ("snd_num_lb", "label"), ("snd_num", "spin"),
       ("snd_info_lb", "label")]
)

PAGES = [
    ("definitions", "editor",
     actions(*EDITOR_FILE, "def_new", "def_open", "def_save", "def_saveas") + TEXT_TOOLS + [("def_tree", "tree")]),
    ("sprites", "editor", actions(*EDITOR_FILE) + SPRITES + VIEW_TOOLS),
    # The view switches are on the sprites page and on the workspace's toolbar.
    ("animations", "editor", actions(*EDITOR_FILE) + ANIMATIONS),
    ("commands", "editor",
     actions(*EDITOR_FILE, "cmd_new", "cmd_open", "cmd_save", "cmd_saveas") + TEXT_TOOLS + [("cmd_tree", "tree")]),
    ("states", "editor",
     actions(*EDITOR_FILE, "st_new", "st_open", "st_save", "st_saveas", "st_var_list", "st_var_log", "st_palfx",
             "st_offset", "st_throw") + TEXT_TOOLS + [("st_tree", "tree")]),
    ("sounds", "editor", actions(*EDITOR_FILE) + SOUNDS),
    ("docs", "editor",
     actions("edit_undo", "edit_redo", "edit_cut", "edit_copy", "edit_paste", "edit_find_replace",
             "edit_find_replace_multi", "view_left_panel", "view_right_panel", "view_organizer", "view_actions",
             "view_calculator", "view_clipboard", "view_issues")),
    ("organizer", "extra",
     actions("org_top", "org_up_10", "org_up", "org_down", "org_down_10", "org_bottom", "org_auto", "org_palette")
     + [("org_list", "list")]),
    ("palettes", "extra",
     actions("pal_open", "pal_save", "pal_add", "pal_delete", "pal_delete_duplicates", "pal_clear",
             "pal_clear_unused", "pal_switch_count", "pal_remap", "pal_undo", "pal_redo", "pal_switch_color",
             "pal_pick_color", "pal_set_color", "pal_apply_sprite", "pal_apply_group", "pal_advanced")
     + [("pal_sel", "scroll"), ("pal_sel_lb", "label"), ("pal_prev_grp", "action"), ("pal_next_grp", "action"),
        ("pal_grp_lb", "label"), ("pal_grp", "spin"), ("pal_num_lb", "label"), ("pal_num", "spin"),
        ("pal_view", "palette")]),
    ("thumbnails", "extra",
     [("thumb_grp_list", "combo")] + actions("thumb_add", "thumb_add_all", "thumb_new", "thumb_new_all", "thumb_save")
     + [("thumb_view", "list")]),
]

# Actions that exist without a panel control of their own name: the text
# toolbar's action (its control is "view_text_bar"), the snippet buttons, the
# state-controller template toolbar, the canvas's two crosses (no control) and
# its Clsn 1 and Clsn 2 toggles (controls "view_clsn1" and "view_clsn2").
OTHER_ACTIONS = ["air_text_full", "view_script_bar", "code_snippet_insert", "code_snippet_new", "code_snippet_edit",
                 "st_sctrl_new", "st_sctrl_edit", "st_sctrl_delete", "view_spr_cross", "view_anim_cross",
                 "view_attack_clsn", "view_collision_clsn"]

# Icons of the outline of code, "st_" and the item's kind: the statedef types,
# the sections and every state controller of the vocabulary.
STATEDEF_TYPES = ["s", "c", "a", "l", "u"]
OUTLINE_SECTIONS = ["info", "anim", "const", "quote", "commands", "command", "files"]


def _all_actions():
    seen = []
    for key in CONTROLLER_ACTIONS + EDITOR_SWITCHES:
        if key not in seen:
            seen.append(key)
    for _, _, controls in PAGES:
        for name, kind in controls:
            if kind == "action" and name not in seen:
                seen.append(name)
    return seen + [key for key in OTHER_ACTIONS if key not in seen]


ACTION_KEYS = _all_actions()
CONTROL_NAMES = sorted({name for _, _, controls in PAGES for name, _ in controls})
