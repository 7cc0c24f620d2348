-- The white energy line of a combo: a pale blue-white strip.
local effects = include "../../../lib/effects.lua"
return effects.strip({0.75, 0.88, 1})
