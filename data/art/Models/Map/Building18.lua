-- Building 18 of the world map: the ferris wheel.
local map = include "../../lib/map.lua"
return map.building(18)
