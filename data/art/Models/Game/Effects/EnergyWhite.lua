-- The white energy line of a combo: a pale blue-white strip.
-- Drawn for adding.
local effects = include "../../../lib/effects.lua"
return effects.additive(effects.strip({0.75, 0.88, 1}), 128, 32)
