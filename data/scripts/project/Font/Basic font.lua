-- A new bitmap font in the engine's second font format.

function template(p)
    p.type = Project.Font
    p.definitions:insertText(table.concat({
        "[FNT v2]",
        "fntversion = 2,00",
        "name = \"" .. translate("New font") .. "\"",
        "author = \"\"",
        "",
        "[Def]",
        "Type = bitmap",
        "Size = 8,8",
        "Spacing = 1,0",
        "Colors = 255",
        "Offset = 0,0",
        "File = font.sff",
        "",
    }, "\n"))
    return true
end
