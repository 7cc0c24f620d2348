-- Relax mode ends: a soft falling chime.
local sfx = include "lib/sfx.lua"
local s = sound(0.9)
sfx.chime(s, {note("E6"), note("C6"), note("G5")}, 0, 0.09, 0.45, 0.35)
return sfx.finish(s, 0.1)
