-- The drifting clouds of the dusk sky, four of 128 by 64 in a 2 by 2 atlas (each drawn 112
-- by 56): lilac light, blue shade.
local sky = include "../../lib/sky.lua"
return sky.clouds(128, 64, 11, {0.98, 0.9, 0.94, 0.9}, {0.45, 0.45, 0.68, 0.75})
