-- Building 1 of the world map: the rose cottage.
local map = include "../../lib/map.lua"
return map.building(1)
