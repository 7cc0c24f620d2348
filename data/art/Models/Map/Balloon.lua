-- The hot-air balloon drifting over the world map.
local map = include "../../lib/map.lua"
return map.balloon()
