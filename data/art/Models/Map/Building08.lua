-- Building 8 of the world map: the circus tent.
local map = include "../../lib/map.lua"
return map.building(8)
