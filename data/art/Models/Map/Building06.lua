-- Building 6 of the world map: the pagoda.
local map = include "../../lib/map.lua"
return map.building(6)
