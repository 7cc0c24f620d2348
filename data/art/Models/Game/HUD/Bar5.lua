-- The level bar of HUD bonus 5 ("Roulette"), in the colour of the balls that charge it, 128 by 20.
local hud = include "../../../lib/hud.lua"
local c = canvas(128, 20)
hud.bar(c, 128, 20, hud.bonus[5], hud.shade[5], false)
return c
