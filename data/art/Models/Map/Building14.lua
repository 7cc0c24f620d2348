-- Building 14 of the world map: the onion palace.
local map = include "../../lib/map.lua"
return map.building(14)
