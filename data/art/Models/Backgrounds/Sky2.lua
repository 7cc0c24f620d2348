-- The second world's sky (levels 26 to 50): a clear morning, deep blue overhead, pale and warm
-- at the horizon, the sun's glow high on the right, a thin haze.
local c = canvas(640, 480)
c:rect(0, 0, 640, 480)
c:fill(linear(0, 0, 0, 480, {{0, "#2f6cc0"}, {0.55, "#7eaee6"}, {1, "#f2e2c0"}}))
c:paint(radial(560, 60, 0, 560, 60, 420, {{0, {1, 0.98, 0.85, 0.8}}, {0.25, {1, 0.95, 0.8, 0.3}},
                                          {1, {1, 0.95, 0.8, 0}}}))
c:noise{seed = 12, scale_x = 200, scale_y = 40, octaves = 4, low = 0.55, high = 0.85,
        from = {1, 1, 1, 0}, to = {1, 1, 1, 0.3}}
return c
