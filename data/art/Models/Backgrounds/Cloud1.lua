-- A drifting cloud of the dusk sky, 128 by 64 (drawn 120 by 60): lilac light, blue shade.
local sky = include "../../lib/sky.lua"
return sky.cloud(128, 64, 11, {0.98, 0.9, 0.94, 0.9}, {0.45, 0.45, 0.68, 0.75})
