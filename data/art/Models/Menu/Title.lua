-- The game's name as the menu shows it above its buttons.
local menu = include "../../lib/menu.lua"
local c = canvas(768, 160)
menu.title(c, "Zephon Puzzle", 384, 110, 84)
return c
