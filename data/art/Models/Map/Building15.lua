-- Building 15 of the world map: the factory.
local map = include "../../lib/map.lua"
return map.building(15)
