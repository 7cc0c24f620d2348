-- The menu button's capsule in its Disabled state, 256 by 72 (drawn 200 by 56 on the screen).
local menu = include "../../lib/menu.lua"
local c = canvas(256, 72)
menu.capsule(c, 256, 72, "disabled")
return c
