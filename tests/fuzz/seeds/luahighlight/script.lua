function main()
  local s = "a\"b" .. [[x]] -- c
  print(s, t[1], #t ~= 2.5)
end
