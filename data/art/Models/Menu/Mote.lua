-- A sparkle drifting beside the credits' heading, 32 by 32: a white four-pointed star with a
-- glowing core, tinted gold by its model and blended over the page's light panel.
local effects = include "../../lib/effects.lua"
return effects.sparkle(32)
