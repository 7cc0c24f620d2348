-- The horizontal lightning of the field bonus: a jagged blue-white bolt across the field.
local effects = include "../../../lib/effects.lua"
return effects.bolt(512, 96, 7, "#8fc4ff")
