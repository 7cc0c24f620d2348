-- The HUD bonus icon "Roulette", 64 by 64 (also the game cursor's Roulette where there is one).
local hud = include "../../../lib/hud.lua"
local c = canvas(64, 64)
hud.icon(c, 5, 64)
return c
