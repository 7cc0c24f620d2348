-- The lines between the field's cells: a thin pale band, bright in the middle.
local c = canvas(32, 32)
c:rect(0, 0, 32, 32)
c:fill(linear(0, 0, 0, 32, {{0, {0.7, 0.8, 1, 0}}, {0.5, {0.8, 0.9, 1, 0.45}}, {1, {0.7, 0.8, 1, 0}}}))
return c
