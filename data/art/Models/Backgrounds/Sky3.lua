-- The third world's sky (levels 51 to 75): sunset, violet overhead through rose to a golden
-- horizon, the sun's glow low in the middle, streaks of lit haze.
local c = canvas(640, 480)
c:rect(0, 0, 640, 480)
c:fill(linear(0, 0, 0, 480, {{0, "#2e2462"}, {0.4, "#8a3e7c"}, {0.75, "#e8744a"}, {1, "#ffc86a"}}))
c:paint(radial(380, 470, 0, 380, 470, 380, {{0, {1, 0.9, 0.55, 0.85}}, {0.3, {1, 0.7, 0.4, 0.35}},
                                            {1, {1, 0.6, 0.4, 0}}}))
c:noise{seed = 31, scale_x = 260, scale_y = 22, octaves = 4, low = 0.55, high = 0.85,
        from = {1, 0.8, 0.6, 0}, to = {1, 0.85, 0.65, 0.4}}
return c
