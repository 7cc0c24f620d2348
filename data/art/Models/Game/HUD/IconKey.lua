-- The HUD bonus icon "Key", 64 by 64 (also the game cursor's Key where there is one).
local hud = include "../../../lib/hud.lua"
local c = canvas(64, 64)
hud.icon(c, 2, 64)
return c
