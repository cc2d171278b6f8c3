local f = loadstring(string.dump(function() end))
local g = load(function() return nil end)
return f, g, pcall(add, 1)
