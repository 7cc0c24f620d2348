-- One sector of the roulette wheel: a triangle from the hub at the left middle to the right
-- edge, white with a bevel and a rim, tinted by its model. Each wheel stretches it across so its
-- sectors close up into a polygon.
local w, h = 256, 128
local c = canvas(w, h)
c:polygon{2, h / 2, w - 2, 1, w - 2, h - 1}
c:fill(linear(0, 0, w, 0, {{0, {1, 1, 1, 0.95}}, {0.7, {0.9, 0.9, 0.9, 1}}, {1, {0.72, 0.72, 0.72, 1}}}))
c:polygon{2, h / 2, w - 2, 1, w - 2, h - 1}
c:stroke({0.25, 0.2, 0.1, 0.9}, 2.5)
c:rect(w - 14, 1, 12, h - 2)
c:fill({1, 1, 1, 0.9})
return c
