-- The pointing hand buttons ask for, 32 by 32, the fingertip at (10, 2),
-- drawn 6 in from each side of a 44 by 44 canvas: its shadow fades out inside the picture,
-- whose edges stay clear (a sprite's outermost texels blend into the opposite edge as it is
-- drawn).
local c = canvas(44, 44)
c:translate(6, 6)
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
