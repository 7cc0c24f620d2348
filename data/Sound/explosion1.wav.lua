-- Balls explode: the removal of one ball at once; bigger removals boom deeper.
local sfx = include "lib/sfx.lua"
return sfx.explosion(1)
