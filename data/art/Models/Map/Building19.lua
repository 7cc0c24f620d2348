-- Building 19 of the world map: the rocket.
local map = include "../../lib/map.lua"
return map.building(19)
