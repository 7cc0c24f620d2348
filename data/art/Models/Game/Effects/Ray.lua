-- A segment of the ray between two counter balls: a golden beam, repeated cell after cell.
-- Drawn for adding.
local effects = include "../../../lib/effects.lua"
return effects.additive(effects.beam(64, 32, {1, 0.78, 0.25}), 64, 32)
