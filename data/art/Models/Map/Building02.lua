-- Building 2 of the world map: the lighthouse.
local map = include "../../lib/map.lua"
return map.building(2)
