-- The night sky's living colours (see Wash1): deep shadow and a faint green-blue shimmer.
local sky = include "../../lib/sky.lua"
return sky.wash(32, 24, 404, 4, {0.7, 0.76, 0.95, 1}, {0.92, 1, 0.98, 1})
