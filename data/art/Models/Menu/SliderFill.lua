-- The filled part of the option sliders' groove, 256 by 24 like the groove (drawn 220 by 20).
local menu = include "../../lib/menu.lua"
local c = canvas(256, 24)
menu.groove_fill(c, 256, 24)
return c
