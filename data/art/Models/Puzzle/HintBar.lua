-- The fill of the hint's refill bar, 128 by 16: a warm gold with a gloss.
local c = canvas(128, 16)
c:rounded_rect(1, 1, 126, 14, 7)
c:fill(linear(0, 0, 0, 16, {"#fff3a0", "#f0a020", "#c87010"}))
c:rounded_rect(4, 2, 120, 5, 2.5)
c:fill({1, 1, 1, 0.5})
return c
