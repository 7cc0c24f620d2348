-- The level bar of HUD bonus 2 ("Key"), in the colour of the balls that charge it, 128 by 20.
local hud = include "../../../lib/hud.lua"
local c = canvas(128, 20)
hud.bar(c, 128, 20, hud.bonus[2], hud.shade[2], false)
return c
