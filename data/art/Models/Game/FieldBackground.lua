-- The field's ground under the balls: deep blue glass with a faint grain.
local c = canvas(128, 128)
c:rect(0, 0, 128, 128)
c:fill({0.06, 0.10, 0.22, 0.78})
c:noise{seed = 5, scale = 24, octaves = 3, from = {1, 1, 1, 0}, to = {1, 1, 1, 0.08}}
return c
