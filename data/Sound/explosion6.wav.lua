-- Balls explode: the removal of six balls or more at once; bigger removals boom deeper.
local sfx = include "lib/sfx.lua"
return sfx.explosion(6)
