-- The pointing hand buttons ask for, 32 by 32, the fingertip at (10, 2).
local c = canvas(32, 32)
c:layer({shadow = {dx = 1.5, dy = 2, blur = 2, colour = "#000000", strength = 0.5}}, function()
  c:new_path()
  c:rounded_rect(7, 1, 6, 17, 3)
  c:rounded_rect(12, 10, 5, 10, 2.5)
  c:rounded_rect(16, 11, 5, 10, 2.5)
  c:rounded_rect(20, 12, 5, 10, 2.5)
  c:rounded_rect(7, 14, 18, 14, 5)
  c:rounded_rect(2, 14, 8, 6, 3)
  c:stroke("#1d3c78", 2.5, true)
  c:fill("#ffe0b8")
end)
return c
