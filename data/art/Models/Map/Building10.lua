-- Building 10 of the world map: the igloo.
local map = include "../../lib/map.lua"
return map.building(10)
