-- A new storyboard: one scene of five seconds.

function template(p)
    p.type = Project.Storyboard
    p.definitions:insertText(table.concat({
        "[Info]",
        "localcoord = 320,240",
        "",
        "[SceneDef]",
        "spr = storyboard.sff",
        "startscene = 0",
        "",
        "[Scene 0]",
        "fadein.time = 30",
        "fadeout.time = 30",
        "clearcolor = 0,0,0",
        "layerall.pos = 160,120",
        "layer0.anim = 0",
        "end.time = 300",
        "",
        "[Begin Action 0]",
        "0,0, 0,0, 300",
        "",
    }, "\n"))
    return true
end
