-- The first sky's living colours: a 32 by 24 wash, tiling without a seam, from a cool blue to a
-- warm white. The sky effect samples it at whole texels (8 grid cells across, every fourth
-- texel) and multiplies the sky by the colour.
local sky = include "../../lib/sky.lua"
return sky.wash(32, 24, 101, 4, {0.84, 0.87, 1, 1}, {1, 0.97, 0.92, 1})
