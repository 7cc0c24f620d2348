-- Building 13 of the world map: the clock tower.
local map = include "../../lib/map.lua"
return map.building(13)
