-- The puzzle panel's ground, 640 by 96 (drawn 600 by 90): a framed bar like the menu's panels.
local menu = include "../../lib/menu.lua"
local c = canvas(640, 96)
menu.panel(c, 640, 96)
return c
