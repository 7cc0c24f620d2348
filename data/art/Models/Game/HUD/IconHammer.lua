-- The HUD bonus icon "Hammer", 64 by 64 (also the game cursor's Hammer where there is one).
local hud = include "../../../lib/hud.lua"
local c = canvas(64, 64)
hud.icon(c, 1, 64)
return c
