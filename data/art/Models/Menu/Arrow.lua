-- The menu's arrow cursor, 32 by 32, its tip at the top left,
-- drawn 6 in from each side of a 44 by 44 canvas: its shadow fades out inside the picture,
-- whose edges stay clear (a sprite's outermost texels blend into the opposite edge as it is
-- drawn).
local c = canvas(44, 44)
c:translate(6, 6)
c:layer({shadow = {dx = 1.5, dy = 2, blur = 2, colour = "#000000", strength = 0.5}}, function()
  c:polygon{2, 2, 2, 24, 8, 19, 12, 28, 16, 26, 12, 17, 20, 17}
  c:stroke("#1d3c78", 2.5, true)
  c:fill(linear(2, 2, 16, 26, {"#ffffff", "#d8e8ff"}))
end)
return c
