-- A HUD bonus grows by one: a two-step rising chime with a sparkle on top.
local sfx = include "lib/sfx.lua"
local s = sound(0.9)
sfx.chime(s, {note("G5"), note("D6"), note("G6")}, 0, 0.07, 0.4, 0.4)
sfx.burst(s, 12, 0.15, 0.3, 0.08, 7000, 14000)
s:echo(0.1, 0.25, 0.3)
return sfx.finish(s, 0.1)
