-- A HUD bonus button's round pad, Normal, 64 by 56.
local hud = include "../../../lib/hud.lua"
local c = canvas(64, 56)
hud.pad(c, 64, 56, "normal")
return c
