-- The options' check box: Unchecked, 40 by 40 (drawn 30 by 30).
local menu = include "../../lib/menu.lua"
local c = canvas(40, 40)
menu.check(c, 40, false, false, false)
return c
