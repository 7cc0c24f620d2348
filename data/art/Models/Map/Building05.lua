-- Building 5 of the world map: the observatory.
local map = include "../../lib/map.lua"
return map.building(5)
