-- The card of a world-map tooltip, 352 by 140 (shown at half size).
local map = include "../../lib/map.lua"
return map.card(352, 140)
