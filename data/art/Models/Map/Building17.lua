-- Building 17 of the world map: the glass tower.
local map = include "../../lib/map.lua"
return map.building(17)
