-- The key opens locks: two metal clicks of a key turning, then a light jingle.
local sfx = include "lib/sfx.lua"
local s = sound(0.8)
sfx.burst(s, 31, 0, 0.03, 0.5, 2500, 9000)
sfx.clink(s, 2200, 0, 0.2, 0.1)
sfx.burst(s, 32, 0.12, 0.03, 0.5, 2000, 8000)
sfx.clink(s, 1800, 0.12, 0.2, 0.1)
sfx.chime(s, {note("A6"), note("C#7"), note("E7")}, 0.22, 0.05, 0.35, 0.3)
return sfx.finish(s)
