-- A new character: the definition file with its usual sections and file names.

function template(p)
    p.type = Project.Character
    p.definitions:insertText(table.concat({
        "; Definition file",
        "",
        "[Info]",
        "name = \"" .. translate("New character") .. "\"",
        "displayname = \"" .. translate("New character") .. "\"",
        "versiondate = 01,01,2011",
        "mugenversion = 1.0",
        "author = \"\"",
        "pal.defaults = 1",
        "localcoord = 320,240",
        "",
        "[Files]",
        "cmd = char.cmd",
        "cns = char.cns",
        "st = char.cns",
        "stcommon = common1.cns",
        "sprite = char.sff",
        "anim = char.air",
        "sound = char.snd",
        "pal1 = char.act",
        "",
        "[Arcade]",
        "intro.storyboard =",
        "ending.storyboard =",
        "",
    }, "\n"))
    return true
end
