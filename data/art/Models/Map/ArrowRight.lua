-- The world map's arrow: more to see on the right.
local map = include "../../lib/map.lua"
return map.arrow("right")
