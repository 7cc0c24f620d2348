-- A soft white ring: shock waves, splashes and the new-bonus burst, tinted by their models.
local effects = include "../../../lib/effects.lua"
return effects.ring(128, 0.78, 0.2)
