-- The glare that sweeps over a tile now and then: a soft diagonal streak of light.
local c = canvas(64, 64)
c:rect(0, 0, 64, 64)
c:fill(linear(0, 64, 64, 0, {{0, {1, 1, 1, 0}}, {0.45, {1, 1, 1, 0}}, {0.5, {1, 1, 1, 0.75}},
                              {0.55, {1, 1, 1, 0}}, {1, {1, 1, 1, 0}}}))
return c
