-- The upright lightning of the field bonus: a jagged blue-white bolt down the field.
local effects = include "../../../lib/effects.lua"
return effects.bolt(512, 96, 11, "#8fc4ff", true)
