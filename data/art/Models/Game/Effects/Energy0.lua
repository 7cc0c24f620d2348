-- The energy line of balls of colour 0: a strip in that ball's colour with a white-hot middle.
-- Drawn for adding.
local effects = include "../../../lib/effects.lua"
local palette = include "../../../lib/palette.lua"
return effects.additive(effects.strip(palette[1]), 128, 32)
