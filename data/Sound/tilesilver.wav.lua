-- A silver tile breaks: a light glassy clink.
local sfx = include "lib/sfx.lua"
local s = sound(0.5)
sfx.clink(s, 1320, 0, 0.5, 0.4)
sfx.burst(s, 5, 0, 0.08, 0.2, 3000, 10000)
return sfx.finish(s)
