-- The arrow on the puzzle panel's arrow button, 32 by 32, pointing up (the panel turns it to
-- point down when it sits at the top).
local c = canvas(32, 32)
c:layer({shadow = {dx = 1, dy = 1.5, blur = 1.5, colour = "#0a1a40", strength = 0.5}}, function()
  c:polygon{16, 4, 29, 18, 21, 18, 21, 28, 11, 28, 11, 18, 3, 18}
  c:fill("#ffffff")
end)
return c
