-- The groove under the hint's refill bar, 128 by 16.
local menu = include "../../lib/menu.lua"
local c = canvas(128, 16)
menu.groove(c, 128, 16)
return c
