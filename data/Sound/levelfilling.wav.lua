-- The field has slid into place: a soft settling chord.
local sfx = include "lib/sfx.lua"
local s = sound(1.0)
sfx.thump(s, 110, 60, 0, 0.25, 0.4)
sfx.chime(s, {note("C5"), note("G5"), note("E6")}, 0.02, 0.04, 0.7, 0.3)
return sfx.finish(s, 0.15)
