-- Building 1 of the world map sounds: its own short tune.
local jingle = include "lib/map_jingle.lua"
return jingle.make(1)
