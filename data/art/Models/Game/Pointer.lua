-- A ball pointer: a small golden triangle pointing down at the ball it marks.
local c = canvas(32, 32)
c:layer({glow = {3, "#ffd040", 0.8}}, function()
  c:polygon{6, 6, 26, 6, 16, 26}
  c:fill(linear(0, 6, 0, 26, {"#fff4b0", "#e0a020"}))
end)
return c
