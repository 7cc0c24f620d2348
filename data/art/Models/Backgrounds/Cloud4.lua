-- A drifting cloud of the night sky, 128 by 64 (drawn 120 by 60): moonlit grey over deep blue.
local sky = include "../../lib/sky.lua"
return sky.cloud(128, 64, 44, {0.5, 0.55, 0.7, 0.8}, {0.08, 0.1, 0.22, 0.85})
