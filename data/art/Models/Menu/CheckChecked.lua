-- The options' check box: Checked, 40 by 40 (drawn 30 by 30).
local menu = include "../../lib/menu.lua"
local c = canvas(40, 40)
menu.check(c, 40, true, false, false)
return c
