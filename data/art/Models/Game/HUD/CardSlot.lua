-- An empty place of the cards panel: a faint sunken card outline, 32 by 44.
local c = canvas(32, 44)
c:rounded_rect(2, 2, 28, 40, 5)
c:fill({0.55, 0.68, 0.85, 0.35})
c:rounded_rect(2, 2, 28, 40, 5)
c:stroke("#8fb8e8", 2)
return c
