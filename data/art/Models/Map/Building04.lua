-- Building 4 of the world map: the castle.
local map = include "../../lib/map.lua"
return map.building(4)
