-- The frame of the menu's panels, 544 by 416 with its shadow margin.
local menu = include "../../lib/menu.lua"
local c = canvas(544, 416)
menu.panel(c, 544, 416)
return c
