-- The clock gives time back: tick, tock and a clear bell.
local sfx = include "lib/sfx.lua"
local s = sound(1.1)
sfx.clink(s, 1900, 0, 0.35, 0.06)
sfx.clink(s, 1500, 0.16, 0.35, 0.06)
sfx.clink(s, 1900, 0.32, 0.35, 0.06)
sfx.chime(s, {note("E6"), note("B6")}, 0.48, 0.0, 0.6, 0.4)
return sfx.finish(s, 0.1)
