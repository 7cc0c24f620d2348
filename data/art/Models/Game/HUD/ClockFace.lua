-- The round clock's face: a disc of warm light, 64 by 64 (two clipped halves show the time).
local c = canvas(64, 64)
c:circle(32, 32, 31)
c:fill(radial(24, 20, 0, 32, 32, 32, {"#fff4b0", "#ffc445", "#f26a00"}))
return c
