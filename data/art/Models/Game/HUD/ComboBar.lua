-- The combo meter's flame, an upright bar from yellow to red, 32 by 128.
local hud = include "../../../lib/hud.lua"
local c = canvas(32, 128)
hud.flame(c, 32, 128)
return c
