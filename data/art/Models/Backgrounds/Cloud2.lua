-- A drifting cloud of the morning sky, 128 by 64 (drawn 120 by 60): white, grey-blue shade.
local sky = include "../../lib/sky.lua"
return sky.cloud(128, 64, 22, {1, 1, 1, 0.95}, {0.7, 0.78, 0.9, 0.85})
