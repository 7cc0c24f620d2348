-- The spot under the pointer while the hammer or key is armed.
local c = canvas(64, 64)
c:circle(32, 32, 30)
c:fill(radial(32, 32, 30, {{0, {1, 0.9, 0.5, 0.6}}, {1, {1, 0.9, 0.5, 0}}}))
return c
