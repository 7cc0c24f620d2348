-- The plate under a calm message on the field: a deep blue rounded band, mostly opaque, with a
-- pale rim, so that its light letters read clearly in front of the bright balls.
local c = canvas(384, 56)
c:layer({shadow = {dx = 2, dy = 3, blur = 4, colour = {0, 0, 0, 0.45}}}, function()
  c:rounded_rect(4, 4, 376, 44, 18)
  c:fill(linear(0, 4, 0, 48, {{0, {0.09, 0.16, 0.34, 0.88}}, {1, {0.05, 0.09, 0.22, 0.88}}}))
  c:rounded_rect(4, 4, 376, 44, 18)
  c:stroke({0.85, 0.92, 1, 0.9}, 2)
end)
return c
