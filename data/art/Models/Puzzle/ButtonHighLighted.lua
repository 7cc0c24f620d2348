-- The puzzle panel's small button capsule in its HighLighted state, 192 by 64 (drawn 120 by 40).
local menu = include "../../lib/menu.lua"
local c = canvas(192, 64)
menu.capsule(c, 192, 64, "hover")
return c
