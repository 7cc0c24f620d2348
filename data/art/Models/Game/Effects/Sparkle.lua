-- A white four-pointed sparkle: the particles of tiles and locks, tinted by their models.
-- Drawn for adding.
local effects = include "../../../lib/effects.lua"
return effects.additive(effects.sparkle(64), 64, 64)
