-- Building 20 of the world map: the crystal palace.
local map = include "../../lib/map.lua"
return map.building(20)
