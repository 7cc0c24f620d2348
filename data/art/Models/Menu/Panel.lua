-- The frame of the menu's panels, 544 by 416, drawn 24 in from the sides and 20 from the top
-- and bottom of a 592 by 456 canvas: its soft shadow fades out inside the picture, whose edges
-- stay clear (a sprite's outermost texels blend into the opposite edge as it is drawn).
local menu = include "../../lib/menu.lua"
local c = canvas(592, 456)
c:translate(24, 20)
menu.panel(c, 544, 416)
return c
