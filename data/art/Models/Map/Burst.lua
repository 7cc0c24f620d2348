-- A firework's burst of streaks, white so that each launch tints it its own colour.
local map = include "../../lib/map.lua"
return map.burst(128, "rays")
