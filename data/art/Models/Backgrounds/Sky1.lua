-- The first world's sky (levels 1 to 25): dusk over the whole 640 by 480 screen, with soft
-- clouds. Its living colours come from Wash1, its drifting clouds from Cloud1.
local c = canvas(640, 480)
c:rect(0, 0, 640, 480)
c:fill(linear(0, 0, 0, 480, {"#1a2a5c", "#3a5a9c", "#c08a78"}))
c:noise{seed = 9, scale_x = 160, scale_y = 50, octaves = 4, low = 0.5, high = 0.8,
        from = {1, 1, 1, 0}, to = {1, 0.95, 0.9, 0.35}}
return c
