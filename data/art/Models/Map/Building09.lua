-- Building 9 of the world map: the pyramid.
local map = include "../../lib/map.lua"
return map.building(9)
