-- The time bonus is counted: a ringing double bell.
local sfx = include "lib/sfx.lua"
local s = sound(1.0)
sfx.chime(s, {note("G6"), note("C7")}, 0, 0.09, 0.7, 0.4)
return sfx.finish(s, 0.1)
