-- The upright lightning of the field bonus: a jagged blue-white bolt down the field.
-- Drawn for adding.
local effects = include "../../../lib/effects.lua"
return effects.additive(effects.bolt(512, 96, 11, "#8fc4ff", true), 96, 512)
