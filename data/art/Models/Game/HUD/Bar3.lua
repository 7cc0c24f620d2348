-- The level bar of HUD bonus 3 ("Clock"), in the colour of the balls that charge it, 128 by 20.
local hud = include "../../../lib/hud.lua"
local c = canvas(128, 20)
hud.bar(c, 128, 20, hud.bonus[3], hud.shade[3], false)
return c
