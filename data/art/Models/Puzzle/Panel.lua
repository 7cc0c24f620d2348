-- The puzzle panel's ground, 640 by 112 (drawn 600 by 110): a framed bar like the menu's panels.
local menu = include "../../lib/menu.lua"
local c = canvas(640, 112)
menu.panel(c, 640, 112)
return c
