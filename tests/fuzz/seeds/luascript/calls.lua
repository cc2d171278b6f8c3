local b = Box()
local ok = pcall(function() b.size = 1 end)
function main(n) return add(n, b:side()) end
