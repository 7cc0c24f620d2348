-- The knob of the option sliders, 32 by 32 (drawn 28 by 28).
local menu = include "../../lib/menu.lua"
local c = canvas(32, 32)
menu.knob(c, 32)
return c
