-- Building 12 of the world map: the red barn.
local map = include "../../lib/map.lua"
return map.building(12)
