-- The puzzle-complete panel, 448 by 288 (drawn 420 by 270), framed like the menu's pages.
local menu = include "../../lib/menu.lua"
local c = canvas(448, 288)
menu.panel(c, 448, 288)
return c
