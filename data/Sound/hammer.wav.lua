-- The hammer strikes: a heavy thud with the crack of breaking tiles.
local sfx = include "lib/sfx.lua"
local s = sound(0.7)
sfx.thump(s, 140, 45, 0, 0.4, 0.9)
sfx.burst(s, 21, 0.01, 0.25, 0.5, 1500, 9000)
sfx.clink(s, 990, 0.03, 0.3, 0.35)
return sfx.finish(s)
