-- A soft white glow with a bright core: sparks, flashes and burns, tinted by their models.
-- Drawn for adding.
local effects = include "../../../lib/effects.lua"
return effects.additive(effects.glow(64), 64, 64)
