-- The drifting clouds of the morning sky, four of 128 by 64 in a 2 by 2 atlas (each drawn 112
-- by 56): white, grey-blue shade.
local sky = include "../../lib/sky.lua"
return sky.clouds(128, 64, 22, {1, 1, 1, 0.95}, {0.7, 0.78, 0.9, 0.85})
