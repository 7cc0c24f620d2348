-- The HUD bonus icon "Wizard", 64 by 64 (also the game cursor's Wizard where there is one).
local hud = include "../../../lib/hud.lua"
local c = canvas(64, 64)
hud.icon(c, 4, 64)
return c
