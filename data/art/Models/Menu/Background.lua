-- The menu's painted background, 1024 by 768, stretched over the whole screen.
local menu = include "../../lib/menu.lua"
local c = canvas(1024, 768)
menu.sky(c, 1024, 768, 11)
return c
