-- A soft white glow with a bright core: sparks, flashes and burns, tinted by their models.
local effects = include "../../../lib/effects.lua"
return effects.glow(64)
