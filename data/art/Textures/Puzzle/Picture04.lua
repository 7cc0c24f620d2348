-- The picture of the puzzle "Puzzle04", 640 by 480.
local paintings = include "../../lib/paintings.lua"
local c = canvas(640, 480)
paintings.draw(c, 4)
return c
