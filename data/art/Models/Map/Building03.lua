-- Building 3 of the world map: the windmill.
local map = include "../../lib/map.lua"
return map.building(3)
