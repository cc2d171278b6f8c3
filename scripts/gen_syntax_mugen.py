#!/usr/bin/env python3
"""Writes data/syntax_mugen.xml, the M.U.G.E.N. vocabulary of the checker, and
data/completer.xml, the code editor's completion lists made from it.

State controller and trigger names, each controller's parameter names with
the count and kind of their values, and the constants of the triggers that
take one are read from the engine's own documentation (sctrls.html,
trigger.html); value types, argument forms, versions and the section
vocabularies are the tables below.

    python3 scripts/gen_syntax_mugen.py [--docs FOLDER]          # rewrites both files
    python3 scripts/gen_syntax_mugen.py [--docs FOLDER] --check  # fails when either is out of date

FOLDER defaults to ../shared/reference/engine-docs beside the repository.
--check exits with 77 when the documentation is absent.
"""
import argparse
import html
import os
import re
import sys
from xml.sax.saxutils import quoteattr

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SYNTAX_XML = os.path.join(ROOT, "data", "syntax_mugen.xml")
COMPLETER_XML = os.path.join(ROOT, "data", "completer.xml")
DOCS = os.path.join(ROOT, "..", "shared", "reference", "engine-docs")


def text_of(fragment):
    return re.sub(r"\s+", " ", html.unescape(re.sub(r"<[^>]+>", " ", fragment))).strip()


def sections(path):
    source = open(path, encoding="utf-8", errors="replace").read()
    parts = re.split(r'<h2><a class="toc-backref" href="#id\d+">([^<]+)</a></h2>', source)
    return [(html.unescape(parts[i]).strip(), parts[i + 1]) for i in range(1, len(parts), 2)]


# ---------------------------------------------------------------- controllers

# Controllers the documentation describes as another one's parameters.
SAME_AS = {"AllPalFX": "PalFX", "BGPalFX": "PalFX", "ChangeAnim2": "ChangeAnim", "SelfState": "ChangeState",
           "AppendToClipboard": "DisplayToClipboard", "ModifyExplod": "Explod"}
CONTROLLER_MINVER = {"VictoryQuote": "1.0"}
DEPRECATED_CONTROLLERS = {"GameMakeAnim": "1.0", "HitVelSet": "1.0", "MakeDust": "1.0"}
DEPRECATED_PARAMS = {("Helper", "helpertype"): "1.0"}
# Parameters without which M.U.G.E.N. refuses to load the controller.
REQUIRED_PARAMS = {("ChangeState", "value"), ("SelfState", "value")}

# Values that may carry a letter prefix: "F" for the fight-screen data, "S"
# for the player's own. The engine reads both letters on every such value.
PREFIX_LETTERS = "f|s"
PREFIXED = {"anim", "value", "sparkno", "guard.sparkno", "sound", "hitsound", "guardsound"}
PREFIXED2 = {"hitsound", "guardsound", "sound", "value"}
# Parameters documented without a usable type line.
EXTRA_PARAMS = {
    "VarSet": [("var\\(\\d+\\)", "exp"), ("fvar\\(\\d+\\)", "exp"), ("sysvar\\(\\d+\\)", "exp"),
               ("sysfvar\\(\\d+\\)", "exp")],
    "VarAdd": [("var\\(\\d+\\)", "exp"), ("fvar\\(\\d+\\)", "exp"), ("sysvar\\(\\d+\\)", "exp"),
               ("sysfvar\\(\\d+\\)", "exp")],
    "ParentVarSet": [("var\\(\\d+\\)", "exp"), ("fvar\\(\\d+\\)", "exp")],
    "ParentVarAdd": [("var\\(\\d+\\)", "exp"), ("fvar\\(\\d+\\)", "exp")],
    # Spellings the engine reads besides the documented ones.
    "Explod": [("velocity", "expn"), ("alpha", "exp2opt")],
    "ModifyExplod": [("velocity", "expn"), ("alpha", "exp2opt")],
    "PosFreeze": [("x", "exp"), ("y", "exp")],
    "PlaySnd": [("volume", "exp:deprecated")],
}


# Enumerated values, matched against the lower-cased value with its blanks
# removed ("value") or after the last comma ("expstr").
HIT_ATTR = "[sca]*(,[nsha][apt])*"
ANIM_TYPE = "light|medium|med|hard|heavy|back|up|diagup"
ATTACK_TYPE = "high|low|trip|none"
POSTYPE = "p1|p2|front|back|left|right|none"
TRANS = "default|none|add|addalpha|add1|sub"
ASSERT_FLAGS = ("intro|invisible|roundnotover|nobardisplay|nobg|nofg|nostandguard|nocrouchguard|noairguard|"
                "noautoturn|nojugglecheck|nokosnd|nokoslow|noshadow|globalnoshadow|nomusic|nowalk|timerfreeze|"
                "unguardable")
ENUMS = {
    # One state letter group, then one or more attack type pairs.
    ("HitDef", "attr"): ("value", "[sca]+(,[nsh][apt])+"),
    ("HitDef", "hitflag"): ("value", "[hlafdmp]*[+\\-]?"),
    ("HitDef", "guardflag"): ("value", "[hlam]*"),
    ("HitDef", "affectteam"): ("value", "b|e|f"),
    ("HitDef", "animtype"): ("value", ANIM_TYPE),
    ("HitDef", "air.animtype"): ("value", ANIM_TYPE),
    ("HitDef", "fall.animtype"): ("value", ANIM_TYPE),
    ("HitDef", "ground.type"): ("value", ATTACK_TYPE),
    ("HitDef", "air.type"): ("value", ATTACK_TYPE),
    ("HitDef", "priority"): ("expstr", "hit|miss|dodge"),
    ("HitBy", "value"): ("value", HIT_ATTR),
    ("HitBy", "value2"): ("value", HIT_ATTR),
    ("NotHitBy", "value"): ("value", HIT_ATTR),
    ("NotHitBy", "value2"): ("value", HIT_ATTR),
    ("HitOverride", "attr"): ("value", HIT_ATTR),
    ("ReversalDef", "reversal.attr"): ("value", HIT_ATTR),
    ("Explod", "postype"): ("value", POSTYPE),
    ("ModifyExplod", "postype"): ("value", POSTYPE),
    ("Helper", "postype"): ("value", POSTYPE),
    ("Projectile", "postype"): ("value", POSTYPE),
    ("Helper", "helpertype"): ("value", "normal|player|proj"),
    ("Trans", "trans"): ("value", TRANS),
    ("Explod", "trans"): ("value", TRANS),
    ("ModifyExplod", "trans"): ("value", TRANS),
    ("AfterImage", "trans"): ("value", "none|add|add1|sub"),
    ("StateTypeSet", "statetype"): ("value", "s|c|a|l"),
    ("StateTypeSet", "movetype"): ("value", "a|i|h"),
    ("StateTypeSet", "physics"): ("value", "s|c|a|n"),
    ("AssertSpecial", "flag"): ("value", ASSERT_FLAGS),
    ("AssertSpecial", "flag2"): ("value", ASSERT_FLAGS),
    ("AssertSpecial", "flag3"): ("value", ASSERT_FLAGS),
}


def parameter_type(controller, name, values, kinds):
    if controller in ("Explod", "ModifyExplod", "PlaySnd", "SuperPause", "HitDef", "Projectile", "ReversalDef") \
            and name in PREFIXED and (controller != "PlaySnd" or name == "value") \
            and (controller != "SuperPause" or name in ("anim", "sound")):
        return ("strexp2" if name in PREFIXED2 and values > 1 else "strexp"), PREFIX_LETTERS
    if values == 0 and '"' in kinds:
        return "string", None
    if any(k in ("string",) for k in kinds) or not kinds:
        return None, None
    if not all(k in ("int", "float", "bool", "boolean", "integer", "constant", "integer constant",
                     "float constants", "boolean constant") for k in kinds):
        return None, None
    return ("exp" if values <= 1 else "expn"), None


def read_parameter(controller, part):
    """The key and (type, pattern) of one documented parameter form: "key = value (kinds)",
    or "key (kinds)" where the documentation leaves the value out; None for other text."""
    if "=" in part:
        key, value = part.split("=", 1)
    else:
        match = re.fullmatch(r"\s*([A-Za-z0-9_.]+)\s*(\([^)]*\))\s*", part)
        if not match:
            return None
        key, value = match.group(1), match.group(2)
    key = key.strip().lower()
    if not re.fullmatch(r"[a-z0-9_.]+", key):
        return None
    kinds = [k.strip().lower() for group in re.findall(r"\(([^)]*)\)", value) for k in group.split(",")]
    if value.strip().startswith('"'):
        kinds = ['"']
        count = 0
    elif "=" in part:
        count = len(re.sub(r"\([^)]*\)", "", value).split(","))
    else:
        count = len(kinds)
    return key, parameter_type(controller, key, count, kinds)


# Families of parameters a controller takes from another one under a prefix,
# which the documentation describes in a sentence.
PREFIXED_FAMILIES = {("HitDef", "palfx."): "PalFX", ("Projectile", "afterimage."): "AfterImage"}


def read_controllers():
    result = {}
    order = []
    takes_all_of = {}
    for name, body in sections(DOCS + "/sctrls.html"):
        params = {}
        for dt in re.findall(r"<dt>(.*?)</dt>", body, re.S):
            for part in text_of(dt).split(" OR "):
                read = read_parameter(name, part)
                if read:
                    params.setdefault(*read)
        # "value = x may be used instead of time = x": the other name of a parameter.
        for dd in re.findall(r"<dt>Alternate syntax:</dt>\s*<dd>(.*?)</dd>", body, re.S):
            line = text_of(dd)
            read = read_parameter(name, line.split(" may be used ")[0])
            instead = re.search(r"instead of ([a-z0-9_.]+) =", line, re.I)
            if read and instead and read[1][0] is None:
                read = (read[0], params.get(instead.group(1).lower(), read[1]))
            if read:
                params.setdefault(*read)
        other = re.search(r"accepts all optional parameters that the (\w+) controller does", text_of(body))
        if other:
            takes_all_of[name] = other.group(1)
        order.append(name)
        result[name] = params
    for name, other in takes_all_of.items():
        for key, value in result[other].items():
            result[name].setdefault(key, value)
    for name, other in SAME_AS.items():
        if not result.get(name):
            result[name] = dict(result[other])
    for (name, key), value in ENUMS.items():
        if key in result[name]:
            result[name][key] = value
    for (name, prefix), other in PREFIXED_FAMILIES.items():
        for key, value in result[other].items():
            result[name].setdefault(prefix + key, value)
    # A projectile takes every parameter of a hit definition besides its own.
    # and so does a reversal.
    for key, value in result["HitDef"].items():
        result["Projectile"].setdefault(key, value)
        result["ReversalDef"].setdefault(key, value)
    for name, extra in EXTRA_PARAMS.items():
        for key, ptype in extra:
            ptype, _, extra = ptype.partition(":")
            result[name][key] = (ptype, extra or None)
    return order, result


# ------------------------------------------------------------------- triggers

NO_ARGUMENT = None
TRIGGER_TYPES = {
    "abs": "exp", "acos": "exp", "asin": "exp", "atan": "exp", "ceil": "exp", "cos": "exp", "exp": "exp",
    "floor": "exp", "ln": "exp", "sin": "exp", "tan": "exp", "log": "exp2", "ifelse": "exp3", "cond": "exp3",
    "animelemno": "exp", "animelemtime": "exp", "animexist": "exp", "selfanimexist": "exp",
    "const240p": "exp", "const480p": "exp", "const720p": "exp", "var": "exp", "fvar": "exp", "sysvar": "exp",
    "sysfvar": "exp", "numprojid": "exp", "playeridexist": "exp", "projcanceltime": "exp",
    "projcontacttime": "exp", "projguardedtime": "exp", "projhittime": "exp",
    "ishelper": "expopt", "numexplod": "expopt", "numhelper": "expopt", "numtarget": "expopt",
    "animelem": "op2int2", "timemod": "opint2",
    "authorname": "opStr", "command": "opStr", "name": "opStr", "p1name": "opStr", "p2name": "opStr",
    "p3name": "opStr", "p4name": "opStr",
    "movetype": "valueeq", "p2movetype": "valueeq", "statetype": "valueeq", "p2statetype": "valueeq",
    "teammode": "valueeq", "hitdefattr": "valueeq",
    "hitvel": "value", "vel": "value", "pos": "value", "screenpos": "value", "p2bodydist": "value",
    "p2dist": "value", "parentdist": "value", "rootdist": "value",
    "const": "const", "gethitvar": "const", "stagevar": "const",
}
TRIGGER_PATTERNS = {
    "movetype": "a|i|h", "p2movetype": "a|i|h", "statetype": "s|c|a|l", "p2statetype": "s|c|a|l",
    "teammode": "single|simul|turns",
    "hitdefattr": "[sca]+(,(na|nt|np|sa|st|sp|ha|ht|hp|aa|at|ap))*",
    "hitvel": "x|y", "vel": "x|y", "pos": "x|y", "screenpos": "x|y", "p2bodydist": "x|y", "p2dist": "x|y",
    "parentdist": "x|y", "rootdist": "x|y",
}
TRIGGER_MINVER = {"ailevel": "1.0", "cond": "1.0", "stagevar": "1.0", "gamewidth": "1.0", "gameheight": "1.0",
                  "const240p": "1.0", "const480p": "1.0", "const720p": "1.0"}
# Triggers whose documentation heading names a family.
TRIGGER_FAMILIES = {"win": ["Win", "WinKO", "WinTime", "WinPerfect"], "lose": ["Lose", "LoseKO", "LoseTime"]}
# Triggers that carry a projectile ID in their name.
ID_TRIGGERS = {"projcontact": "ProjContact", "projguarded": "ProjGuarded", "projhit": "ProjHit"}
# Triggers M.U.G.E.N. 1.0 lets an expression give a value with ":=" (it
# refuses the assignment after sysvar and sysfvar, and after any other value).
ASSIGNABLE = {"var", "fvar"}
# Triggers whose value is text, read only as compared with "=" or "!=" to a
# quoted text; those of type "opStr" are compared right after their name.
TEXT_TRIGGERS = {"stagevar"}
# Triggers whose text names a command: M.U.G.E.N. refuses a name the command
# file does not define, letter case included.
COMMAND_NAME_TRIGGERS = {"command"}
# The redirections and their argument: "none" (M.U.G.E.N. refuses one),
# "optional" (an ID or number in parentheses) or "required".
REDIRECTIONS = [("parent", "none"), ("root", "none"), ("partner", "none"), ("helper", "optional"),
                ("target", "optional"), ("enemy", "optional"), ("enemynear", "optional"),
                ("playerid", "required")]


def read_triggers():
    names = []
    deprecated = {}
    groups = {}
    for heading, body in sections(DOCS + "/trigger.html"):
        marks = re.search(r"\(([^)]*)\)", heading)
        name = re.sub(r"\s*\(.*", "", heading).strip()
        if name.lower() == "drawgame":
            name = "DrawGame"
        if marks and "**" in marks.group(1).replace("***", "") + ("" if "**," not in marks.group(1) else "**"):
            deprecated[name.lower()] = "1.0"
        if name.lower() in ("const", "gethitvar", "stagevar"):
            # The names of the details list, then those only the list of valid
            # values gives: the engine reads every one the documentation names.
            items = [text_of(li).split(":")[0].strip().lower() for li in re.findall(r"<li>(.*?)</li>", body, re.S)]
            valid = re.search(r"Valid values are:</dt>\s*<dd>(.*?)</dd>", body, re.S)
            if valid:
                for item in text_of(valid.group(1)).rstrip(".").split(","):
                    item = item.strip().lower()
                    if item and item not in items:
                        items.append(item)
            groups[name] = items
        names.extend(TRIGGER_FAMILIES.get(name.lower(), [name]))
    # Read by the engine as another name of Time.
    names.append("StateTime")
    if "timemod" not in deprecated:
        deprecated["timemod"] = "1.0"
    return names, deprecated, groups


# ------------------------------------------------------------------- commands

# The keys of a command string, case by case. M.U.G.E.N. reads a key from
# its first letter, two for a diagonal, and passes over what follows it up
# to the next "+" or ","; any other first letter is refused.
COMMAND_KEYS = [("DB", "direction"), ("DF", "direction"), ("UB", "direction"), ("UF", "direction"),
                ("B", "direction"), ("D", "direction"), ("F", "direction"), ("U", "direction"),
                # Not in the documentation, but taken: no direction held.
                ("N", "direction"),
                ("a", "button"), ("b", "button"), ("c", "button"), ("x", "button"), ("y", "button"),
                ("z", "button"), ("s", "button")]
# The prefixes of a key, in the only order M.U.G.E.N. takes them, each at
# most once and glued to what follows; "~" may carry a number of ticks.
COMMAND_PREFIXES = [(">", False), ("/", False), ("~", True), ("$", False)]
BUTTONS = [name for name, kind in COMMAND_KEYS if kind == "button"]


# ------------------------------------------------------------------- sections

def numbers(*keys):
    return [(k, "expn") for k in keys]


SECTIONS = {
    # The command file: a [Command] is refused without its name, given in
    # quotes, or without its command line; times are read as whole numbers.
    "command": [("name", "quoted:required"), ("command", "keys:required"), ("time", "time"),
                ("buffer.time", "time")],
    "remap": [(button, "button") for button in BUTTONS],
    "defaults": [("command.time", "time"), ("command.buffer.time", "time")],
    "files": [("cmd", None), ("cns", None), ("st", None), ("st\\d+", None), ("stcommon", None), ("sprite", None),
              ("anim", None), ("sound", None), ("ai", None), ("pal\\d+", None), ("sff", None), ("snd", None),
              ("font\\d+", None), ("fightfx.sff", None), ("fightfx.air", None), ("common.snd", None)],
    "arcade": [("intro.storyboard", None), ("ending.storyboard", None)],
    "data": numbers("life", "power", "attack", "defence", "fall.defence_up", "liedown.time", "airjuggle",
                    "ko.echo", "volume", "intpersistindex", "floatpersistindex") + [("sparkno", "strexp:s"),
                                                                                    ("guard.sparkno", "strexp:s")],
    "size": numbers("xscale", "yscale", "ground.back", "ground.front", "air.back", "air.front", "height",
                    "attack.dist", "proj.attack.dist", "proj.doscale", "head.pos", "mid.pos", "shadowoffset",
                    "draw.offset"),
    "velocity": numbers("walk.fwd", "walk.back", "run.fwd", "run.back", "jump.neu", "jump.back", "jump.fwd",
                        "runjump.back", "runjump.fwd", "airjump.neu", "airjump.back", "airjump.fwd",
                        "air.gethit.groundrecover", "air.gethit.airrecover.mul", "air.gethit.airrecover.add",
                        "air.gethit.airrecover.back", "air.gethit.airrecover.fwd", "air.gethit.airrecover.up",
                        "air.gethit.airrecover.down", "jump.y", "airjump.y", "run.y"),
    "movement": numbers("airjump.num", "airjump.height", "yaccel", "stand.friction", "crouch.friction",
                        "stand.friction.threshold", "crouch.friction.threshold", "jump.changeanim.threshold",
                        "air.gethit.groundlevel", "air.gethit.groundrecover.ground.threshold",
                        "air.gethit.groundrecover.groundlevel", "air.gethit.airrecover.threshold",
                        "air.gethit.airrecover.yaccel", "air.gethit.trip.groundlevel", "down.bounce.offset",
                        "down.bounce.yaccel", "down.bounce.groundlevel", "down.friction.threshold"),
    "camera": numbers("startx", "starty", "boundleft", "boundright", "boundhigh", "boundlow", "verticalfollow",
                      "floortension", "tension", "overdrawhigh", "overdrawlow", "cuthigh", "cutlow"),
    "playerinfo": numbers("p\\d+startx", "p\\d+starty", "p\\d+startz", "p\\d+facing", "leftbound",
                          "rightbound", "topbound", "botbound"),
    "bound": numbers("screenleft", "screenright"),
    "scaling": numbers("topz", "botz", "topscale", "botscale"),
    "stageinfo": numbers("zoffset", "zoffsetlink", "autoturn", "resetbg", "localcoord", "xscale", "yscale"),
    "shadow": numbers("intensity", "color", "yscale", "fade.range") + [("reflect", "expn")],
    "reflection": numbers("intensity"),
    "music": [("bgmusic", None), ("bgmvolume", "expn"), ("bgvolume", "expn:deprecated=1.1")],
    "bgdef": [("spr", None), ("debugbg", "expn"), ("bgclearcolor", "expn")],
    "bg_control_def": numbers("looptime", "ctrlid"),
    "fnt": [("fntversion", None), ("name", "string"), ("author", None)],
    "scene_def": [("spr", None), ("snd", None), ("font\\d+", None), ("startscene", "expn"),
                  ("font\\d+\\.height", "expn")],
    "scene": numbers("end.time", "fadein.time", "fadeout.time", "fadein.col", "fadeout.col", "clearcolor",
                     "layerall.pos", "layer\\d+\\.anim", "layer\\d+\\.offset", "layer\\d+\\.starttime",
                     "layer\\d+\\.endtime", "layer\\d+\\.font", "layer\\d+\\.textdelay", "sound\\d+\\.value",
                     "sound\\d+\\.starttime", "sound\\d+\\.volumescale", "sound\\d+\\.pan", "bgm.loop",
                     "bgm.volume", "bgm.loopstart", "bgm.loopend")
             + [("bgm", None), ("layer\\d+\\.text", "string"), ("bg.name", None), ("window", "expn")],
}
# The "minver" of section parameters that came with 1.0. A stage's camera
# and its localcoord are read whatever its mugenversion says.
SECTION_MINVER = {("stageinfo", "xscale"): "1.0", ("stageinfo", "yscale"): "1.0",
                  ("scene_def", "snd"): "1.0",
                  ("scene", "layer\\d+\\.text"): "1.0", ("scene", "sound\\d+\\.value"): "1.0"}

BG_TYPES = {
    "normal": numbers("spriteno", "start", "delta", "mask", "tile", "tilespacing", "window", "windowdelta",
                      "layerno", "id", "velocity", "sin.x", "sin.y", "xscale", "yscaledelta", "yscalestart",
                      "positionlink", "alpha", "width", "actionno") + [("trans", "value:none|add|add1|addalpha|sub")],
}
BG_TYPES["anim"] = BG_TYPES["normal"]
BG_TYPES["parallax"] = BG_TYPES["normal"]
BG_TYPES["dummy"] = BG_TYPES["normal"]
BG_CONTROLS = {
    "null": [], "visible": numbers("value"), "enabled": numbers("value"), "velset": numbers("x", "y"),
    "veladd": numbers("x", "y"), "posset": numbers("x", "y"), "posadd": numbers("x", "y"),
    "anim": numbers("value"), "sinx": numbers("value"), "siny": numbers("value"),
}
FONT_TYPES = {
    "bitmap": [("file", None), ("size", "expn"), ("spacing", "expn"), ("offset", "expn"), ("colors", "expn")],
    "truetype": [("file", None), ("size", "expn"), ("spacing", "expn"), ("offset", "expn"),
                 ("colors", "expn"), ("blend", "expn")],
}


def param_xml(tag, name, spec, minver=None):
    attrs = [("name", name)]
    deprecated = None
    required = False
    pattern = None
    ptype = spec
    if spec and ":" in spec:
        ptype, extra = spec.split(":", 1)
        if extra.startswith("deprecated"):
            deprecated = extra.partition("=")[2] or "1.0"
        elif extra == "required":
            required = True
        else:
            pattern = extra
    if ptype:
        attrs.append(("type", ptype))
    if pattern is not None:
        attrs.append(("reg_exp", pattern))
    if minver:
        attrs.append(("minver", minver))
    if deprecated:
        attrs.append(("deprecated", deprecated))
    if required:
        attrs.append(("required", "1"))
    return "<%s %s/>" % (tag, " ".join("%s=%s" % (k, quoteattr(v)) for k, v in attrs))


def syntax_xml():
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<!DOCTYPE OBRSyntaxML>",
           "<!-- Generated by scripts/gen_syntax_mugen.py; edit the script, not this file. -->", "<syntax>"]
    order, controllers = read_controllers()
    out.append("  <!-- state controllers -->")
    for name in order:
        # The checker takes the controller spelt "null" as the one whose
        # lines are left unchecked.
        attrs = ' name=%s' % quoteattr("null" if name == "Null" else name)
        if name in CONTROLLER_MINVER:
            attrs += ' minver="%s"' % CONTROLLER_MINVER[name]
        if name in DEPRECATED_CONTROLLERS:
            attrs += ' deprecated="%s"' % DEPRECATED_CONTROLLERS[name]
        params = controllers[name]
        if not params:
            out.append("  <state_controller%s/>" % attrs)
            continue
        out.append("  <state_controller%s>" % attrs)
        for key in sorted(params):
            ptype, pattern = params[key]
            spec = ptype + (":" + pattern if pattern else "") if ptype else None
            line = param_xml("param", key, spec)
            if (name, key) in DEPRECATED_PARAMS:
                line = line[:-2] + ' deprecated="%s"/>' % DEPRECATED_PARAMS[(name, key)]
            if (name, key) in REQUIRED_PARAMS:
                line = line[:-2] + ' required="1"/>'

            out.append("    " + line)
        out.append("  </state_controller>")

    out.append("  <!-- triggers -->")
    names, deprecated, groups = read_triggers()
    for name in names:
        low = name.lower()
        if low in ID_TRIGGERS:
            continue
        attrs = [("name", name)]
        if TRIGGER_TYPES.get(low):
            attrs.append(("type", TRIGGER_TYPES[low]))
        if low in TRIGGER_PATTERNS:
            attrs.append(("reg_exp", TRIGGER_PATTERNS[low]))
        if low in TRIGGER_MINVER:
            attrs.append(("minver", TRIGGER_MINVER[low]))
        if low in deprecated:
            attrs.append(("deprecated", deprecated[low]))
        if low in ASSIGNABLE:
            attrs.append(("assign", "1"))
        if low in TEXT_TRIGGERS:
            attrs.append(("text", "1"))
        if low in COMMAND_NAME_TRIGGERS:
            attrs.append(("names", "command"))
        out.append("  <trigger %s/>" % " ".join("%s=%s" % (k, quoteattr(v)) for k, v in attrs))
    for low, name in ID_TRIGGERS.items():
        out.append('  <trigger name=%s type="op2int2"/>' % quoteattr(low + "([0-9]*)"))
    for group, items in groups.items():
        out.append("  <consts name=%s>" % quoteattr(group))
        for item in items:
            out.append("    <const name=%s/>" % quoteattr(item))
        out.append("  </consts>")

    out.append("  <!-- redirections -->")
    for name, argument in REDIRECTIONS:
        out.append("  <redirection name=%s argument=%s/>" % (quoteattr(name), quoteattr(argument)))
    out.append("  <!-- command keys and their prefixes, in the order M.U.G.E.N. takes them -->")
    for name, kind in COMMAND_KEYS:
        out.append("  <command_key name=%s kind=%s/>" % (quoteattr(name), quoteattr(kind)))
    for name, ticks in COMMAND_PREFIXES:
        out.append("  <command_prefix name=%s%s/>" % (quoteattr(name), ' ticks="1"' if ticks else ""))

    out.append("  <!-- sections -->")
    for tag, params in SECTIONS.items():
        for key, spec in params:
            out.append("  " + param_xml(tag, key, spec, SECTION_MINVER.get((tag, key))))

    for tag, table in (("bg_controller", BG_TYPES), ("bg_control", BG_CONTROLS), ("fnt_def", FONT_TYPES)):
        out.append("  <!-- %s -->" % tag)
        for name, params in table.items():
            out.append("  <%s name=%s>" % (tag, quoteattr(name)))
            for key, spec in params:
                out.append("    " + param_xml("param", key, spec))
            out.append("  </%s>" % tag)
    out.append("</syntax>")
    return "\n".join(out) + "\n"


# ---------------------------------------------------------------- completion

# Trigger lines the checker reads: trigger1 to trigger99 and triggerall.
TRIGGER_LINES = ["trigger%d=" % n for n in range(1, 100)] + ["triggerall="]
# The letters of StateTypeSet; a [Statedef] also takes "U", which keeps the
# previous state's letter.
LETTER_LISTS = {"movetype=": ["A", "H", "I"], "physics=": ["A", "C", "N", "S"], "statetype=": ["A", "C", "L", "S"]}
STATEDEF_LISTS = {"type=": ["A", "C", "L", "S", "U"], "movetype=": ["A", "H", "I", "U"],
                  "physics=": ["A", "C", "N", "S", "U"]}


def completer_xml():
    """The completion lists: a controller's "type =" offers the controller
    names, a [Statedef]'s the state types, and trigger names where an
    expression starts; words to type, never patterns."""
    order, _ = read_controllers()
    names, _, _ = read_triggers()
    triggers = sorted({n for n in names if n.lower() not in ID_TRIGGERS} | set(ID_TRIGGERS.values()), key=str.lower)
    # (prefix, section): the empty section is every section.
    models = {("&&", ""): triggers, ("||", ""): triggers, ("type=", "state"): sorted(order, key=str.lower)}
    models.update({(prefix, ""): words for prefix, words in LETTER_LISTS.items()})
    models.update({(prefix, "statedef"): words for prefix, words in STATEDEF_LISTS.items()})
    for prefix in TRIGGER_LINES:
        models[(prefix, "")] = triggers
    out = ['<?xml version="1.0" encoding="UTF-8"?>', "<!DOCTYPE OBRCompletionML>",
           "<!-- Generated by scripts/gen_syntax_mugen.py; edit the script, not this file. -->",
           "<!-- Completion lists of the code editor: a list opens when the line before the cursor,",
           "     spaces left out, ends with its prefix; a list with a section serves only the lines",
           "     below a header of that name. Words in alphabetical order, ignoring case. -->",
           "<completion>"]
    for prefix, section in sorted(models):
        attributes = "prefix=%s" % quoteattr(prefix)
        if section:
            attributes += " section=%s" % quoteattr(section)
        out.append("  <model %s>" % attributes)
        for word in models[(prefix, section)]:
            out.append("    <word value=%s/>" % quoteattr(word))
        out.append("  </model>")
    out.append("</completion>")
    return "\n".join(out) + "\n"


def main():
    global DOCS
    parser = argparse.ArgumentParser(description="Writes the checker's vocabulary and the completion lists.")
    parser.add_argument("--docs", default=DOCS, help="the engine documentation folder")
    parser.add_argument("--check", action="store_true", help="fail when a shipped file is out of date")
    args = parser.parse_args()
    DOCS = args.docs
    if not os.path.isfile(os.path.join(DOCS, "sctrls.html")):
        print("engine documentation absent: %s" % DOCS, file=sys.stderr)
        sys.exit(77 if args.check else 1)
    outputs = {SYNTAX_XML: syntax_xml(), COMPLETER_XML: completer_xml()}
    stale = []
    for path, text in outputs.items():
        if args.check:
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(os.path.relpath(path, ROOT))
        else:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if stale:
        sys.exit("%s out of date: run scripts/gen_syntax_mugen.py" % ", ".join(stale))


if __name__ == "__main__":
    main()
