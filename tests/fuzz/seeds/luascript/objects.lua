local i = Item("a")
i.label = join(i.label, "b")
local c = i:child()
return describe(c), i.size, Item.Limit
