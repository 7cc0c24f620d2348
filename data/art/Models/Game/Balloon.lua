-- A help balloon: a pale rounded card with a dark blue rim and a tail pointing down-left.
local c = canvas(256, 96)
c:layer({shadow = {dx = 2, dy = 3, blur = 4, colour = {0, 0, 0, 0.45}}}, function()
  c:rounded_rect(6, 6, 244, 70, 14)
  c:fill(linear(0, 6, 0, 76, {"#fffef4", "#f0e6c8"}))
  c:polygon{30, 74, 54, 74, 22, 92}
  c:fill("#f0e6c8")
  c:rounded_rect(6, 6, 244, 70, 14)
  c:stroke("#1d3c78", 2.5)
end)
return c
