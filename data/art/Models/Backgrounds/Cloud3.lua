-- A drifting cloud of the sunset sky, 128 by 64 (drawn 120 by 60): lit gold above, rose below.
local sky = include "../../lib/sky.lua"
return sky.cloud(128, 64, 33, {1, 0.86, 0.6, 0.9}, {0.62, 0.32, 0.5, 0.85})
