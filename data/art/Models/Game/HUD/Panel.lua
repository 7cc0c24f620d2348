-- The HUD's column down the left side of the game screen, 160 by 480.
local hud = include "../../../lib/hud.lua"
local c = canvas(160, 480)
hud.panel(c, 160, 480)
return c
