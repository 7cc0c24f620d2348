-- The morning sky's living colours (see Wash1): light blue shadows and sunlit white.
local sky = include "../../lib/sky.lua"
return sky.wash(32, 24, 202, 4, {0.86, 0.92, 1, 1}, {1, 1, 0.94, 1})
