-- The roulette wheel's hub: a domed golden cap.
local c = canvas(96, 96)
c:layer({shadow = {dx = 2, dy = 3, blur = 4, colour = {0, 0, 0, 0.6}}}, function()
  c:circle(48, 48, 40)
  c:fill(radial(38, 36, 3, 48, 48, 40, {"#fffbd0", "#ffd23a", "#d08000", "#7a4000"}))
  c:circle(48, 48, 40)
  c:stroke("#5a3000", 2.5)
  c:star(48, 48, 8, 22, 9)
  c:fill({1, 1, 1, 0.35})
end)
return c
