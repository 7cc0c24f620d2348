-- Building 7 of the world map: the chapel.
local map = include "../../lib/map.lua"
return map.building(7)
