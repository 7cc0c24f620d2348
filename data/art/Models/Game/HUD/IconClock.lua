-- The HUD bonus icon "Clock", 64 by 64 (also the game cursor's Clock where there is one).
local hud = include "../../../lib/hud.lua"
local c = canvas(64, 64)
hud.icon(c, 3, 64)
return c
