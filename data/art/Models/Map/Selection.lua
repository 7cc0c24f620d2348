-- The glow behind a hovered building of the world map.
local map = include "../../lib/map.lua"
return map.selection()
