-- The time left, an upright sky-blue bar, 32 by 128.
local hud = include "../../../lib/hud.lua"
local colour = include "../../../lib/colour.lua"
local c = canvas(32, 128)
hud.bar(c, 32, 128, colour.hex("#5cb8ff"), colour.hex("#1f66d6"), true)
return c
