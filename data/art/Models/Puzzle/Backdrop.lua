-- The ground behind the puzzle's board, 640 by 480: deep blue velvet with a soft light in the
-- middle, shown between the pieces and wherever a piece is on its way.
local c = canvas(640, 480)
c:paint(radial(320, 240, 40, 320, 240, 420, {"#2a3a6e", "#141c3a", "#080c1e"}))
c:layer({opacity = 0.18, blend = "overlay"}, function()
  c:noise{seed = 9, scale_x = 4, scale_y = 4, octaves = 2, low = 0.2, high = 0.8, from = "#000000", to = "#ffffff"}
end)
return c
