-- The groove of the option sliders, 256 by 24 (drawn 220 by 20).
local menu = include "../../lib/menu.lua"
local c = canvas(256, 24)
menu.groove(c, 256, 24)
return c
