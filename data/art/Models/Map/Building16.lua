-- Building 16 of the world map: the temple.
local map = include "../../lib/map.lua"
return map.building(16)
