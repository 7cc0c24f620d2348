-- Building 11 of the world map: the tree house.
local map = include "../../lib/map.lua"
return map.building(11)
