-- The game cursor's refusal: a red ring with a slash, 32 by 32, centred on the pointer,
-- drawn 6 in from each side of a 44 by 44 canvas: its shadow fades out inside the picture,
-- whose edges stay clear (a sprite's outermost texels blend into the opposite edge as it is
-- drawn).
local c = canvas(44, 44)
c:translate(6, 6)
c:layer({shadow = {dx = 1, dy = 1.5, blur = 2, colour = "#000000", strength = 0.5}}, function()
  c:circle(16, 16, 11)
  c:stroke("#ffffff", 6.5)
  c:move_to(8.5, 23.5)
  c:line_to(23.5, 8.5)
  c:stroke("#ffffff", 6.5)
  c:circle(16, 16, 11)
  c:stroke("#e8202a", 4)
  c:move_to(8.5, 23.5)
  c:line_to(23.5, 8.5)
  c:stroke("#e8202a", 4)
end)
return c
