-- A counter ball runs out and locks: a heavy metal clank.
local sfx = include "lib/sfx.lua"
local s = sound(0.7)
sfx.thump(s, 220, 90, 0, 0.25, 0.6)
sfx.clink(s, 620, 0, 0.5, 0.5)
sfx.burst(s, 41, 0, 0.06, 0.4, 1200, 7000)
return sfx.finish(s)
