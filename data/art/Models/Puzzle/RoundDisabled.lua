-- The puzzle panel's round arrow button in its Disabled state, 64 by 64 (drawn 44 by 44).
local menu = include "../../lib/menu.lua"
local c = canvas(64, 64)
menu.capsule(c, 64, 64, "disabled")
return c
