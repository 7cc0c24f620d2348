-- The horizontal lightning of the field bonus: a jagged blue-white bolt across the field.
-- Drawn for adding.
local effects = include "../../../lib/effects.lua"
return effects.additive(effects.bolt(512, 96, 7, "#8fc4ff"), 512, 96)
