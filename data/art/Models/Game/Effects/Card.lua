-- The card a card tile releases: a small ivory card with a gold border and a blue crystal.
local c = canvas(64, 88)
c:layer({shadow = {dx = 2, dy = 3, blur = 3, colour = {0, 0, 0, 0.55}}}, function()
  c:rounded_rect(4, 4, 56, 78, 8)
  c:fill(linear(4, 4, 60, 82, {"#fffaf0", "#f0e4c8"}))
  c:rounded_rect(4, 4, 56, 78, 8)
  c:stroke("#c8961e", 3)
  c:rounded_rect(10, 10, 44, 66, 5)
  c:stroke("#e6c060", 1.2)
end)
c:layer({glow = {blur = 4, colour = "#7cc0ff", strength = 1.4}}, function()
  c:polygon{32, 20, 46, 40, 32, 66, 18, 40}
  c:fill(linear(18, 20, 46, 66, {"#d8f0ff", "#3c8cf0", "#1a3c9c"}))
  c:polygon{32, 20, 46, 40, 32, 66, 18, 40}
  c:stroke("#ffffff", 1.2)
  c:polygon{32, 20, 39, 40, 32, 66, 25, 40}
  c:stroke({1, 1, 1, 0.6}, 1)
end)
return c
