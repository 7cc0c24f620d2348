-- The combo chime of level 7 of 20: the series rises a semitone a level.
local sfx = include "lib/sfx.lua"
return sfx.combo(7)
