--[[ open
still
]] x = [==[

]=] ]==] y
