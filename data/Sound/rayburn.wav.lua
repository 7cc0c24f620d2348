-- Balls burnt by a ray: an electric zap falling in pitch over a crackle.
local sfx = include "lib/sfx.lua"
local s = sound(0.5)
sfx.sweep(s, "saw", 1400, 300, 0, 0.35, 0.35, 3500)
sfx.burst(s, 4, 0, 0.4, 0.35, 2500, 9000)
return sfx.finish(s)
