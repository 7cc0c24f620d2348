-- Balls explode: the removal of 2 balls at once; bigger removals boom deeper.
local sfx = include "lib/sfx.lua"
return sfx.explosion(2)
