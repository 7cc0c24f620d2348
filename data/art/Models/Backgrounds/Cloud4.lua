-- The drifting clouds of the night sky, four of 128 by 64 in a 2 by 2 atlas (each drawn 112
-- by 56): moonlit grey over deep blue.
local sky = include "../../lib/sky.lua"
return sky.clouds(128, 64, 44, {0.5, 0.55, 0.7, 0.8}, {0.08, 0.1, 0.22, 0.85})
