-- The energy line of balls of colour 1: a strip in that ball's colour with a white-hot middle.
local effects = include "../../../lib/effects.lua"
local palette = include "../../../lib/palette.lua"
return effects.strip(palette[2])
