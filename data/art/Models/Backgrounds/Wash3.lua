-- The sunset sky's living colours (see Wash1): violet shade and golden light.
local sky = include "../../lib/sky.lua"
return sky.wash(32, 24, 303, 4, {0.86, 0.8, 0.96, 1}, {1, 0.95, 0.86, 1})
