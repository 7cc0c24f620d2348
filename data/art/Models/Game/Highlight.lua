-- A soft white glow laid over a tile or a lock the hammer or key can reach.
local c = canvas(64, 64)
c:rect(0, 0, 64, 64)
c:fill(radial(32, 32, 32, {{0, {1, 1, 1, 0.7}}, {1, {1, 1, 1, 0}}}))
return c
