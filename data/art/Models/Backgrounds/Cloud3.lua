-- The drifting clouds of the sunset sky, four of 128 by 64 in a 2 by 2 atlas (each drawn 112
-- by 56): lit gold above, rose below.
local sky = include "../../lib/sky.lua"
return sky.clouds(128, 64, 33, {1, 0.86, 0.6, 0.9}, {0.62, 0.32, 0.5, 0.85})
