-- The game cursor's arrow, 32 by 32, its tip at the top left: the menu's arrow with a warm face.
local c = canvas(32, 32)
c:layer({shadow = {dx = 1.5, dy = 2, blur = 2, colour = "#000000", strength = 0.5}}, function()
  c:polygon{2, 2, 2, 24, 8, 19, 12, 28, 16, 26, 12, 17, 20, 17}
  c:stroke("#1d3c78", 2.5, true)
  c:fill(linear(2, 2, 16, 26, {"#ffffff", "#ffe8a8"}))
end)
return c
