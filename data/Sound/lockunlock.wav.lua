-- A lock opens: a click and a rising sparkle.
local sfx = include "lib/sfx.lua"
local s = sound(0.7)
sfx.burst(s, 51, 0, 0.03, 0.5, 2500, 9000)
sfx.clink(s, 1500, 0, 0.25, 0.12)
sfx.chime(s, {note("D6"), note("A6"), note("D7")}, 0.07, 0.05, 0.35, 0.3)
return sfx.finish(s)
