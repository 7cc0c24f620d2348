-- A white four-pointed sparkle: the particles of tiles and locks, tinted by their models.
local effects = include "../../../lib/effects.lua"
return effects.sparkle(64)
