-- The sunken groove under a HUD bar, 128 by 20.
local hud = include "../../../lib/hud.lua"
local c = canvas(128, 20)
hud.groove(c, 128, 20)
return c
