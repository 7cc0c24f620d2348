-- The last life's heart beside the lives, 32 by 32: a glossy red heart with a dark rim, shown
-- (and beating) while one life is left.
local c = canvas(32, 32)
c:layer({shadow = {dx = 1, dy = 1, blur = 1.5, colour = "#301010", strength = 0.6}}, function()
  c:new_path()
  c:move_to(16, 28)
  c:curve_to(4, 20, 1, 13, 4, 8)
  c:curve_to(7, 3, 14, 3, 16, 9)
  c:curve_to(18, 3, 25, 3, 28, 8)
  c:curve_to(31, 13, 28, 20, 16, 28)
  c:close_path()
  c:fill(radial(12, 10, 1, 16, 16, 16, {"#ff8a8a", "#e02030", "#8a0a18"}), true)
  c:stroke("#5a0810", 1.3)
end)
c:ellipse(11, 10, 3.5, 2.2)
c:fill({1, 1, 1, 0.6})
return c
