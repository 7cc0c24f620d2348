-- The sunken groove under the HUD's upright meters, 32 by 128.
local hud = include "../../../lib/hud.lua"
local c = canvas(32, 128)
hud.groove(c, 32, 128)
return c
