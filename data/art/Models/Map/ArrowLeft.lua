-- The world map's arrow: more to see on the left.
local map = include "../../lib/map.lua"
return map.arrow("left")
