-- The round clock's pointer: a small glowing white pearl riding the face's edge, 24 by 24.
local c = canvas(24, 24)
c:layer({glow = {3, "#ffffff", 0.9}}, function()
  c:circle(12, 12, 6)
  c:fill(radial(10, 10, 0, 12, 12, 6, {"#ffffff", "#bfe0ff"}))
end)
return c
