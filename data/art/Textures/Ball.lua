-- One glossy red ball on a transparent square.
local ball = include "../lib/ball.lua"
local palette = include "../lib/palette.lua"

local c = canvas(128, 128)
ball.draw(c, 64, 64, 58, palette[1])
return c
