-- The roulette's pointer, right of the wheel: a red arrow pointing left at the winning sector.
local c = canvas(64, 48)
c:layer({shadow = {dx = 2, dy = 2, blur = 3, colour = {0, 0, 0, 0.6}}}, function()
  c:polygon{4, 24, 44, 4, 36, 24, 44, 44}
  c:fill(linear(4, 4, 44, 44, {"#ff9a8a", "#e8202a", "#8a0a10"}))
  c:polygon{4, 24, 44, 4, 36, 24, 44, 44}
  c:stroke("#ffffff", 2)
end)
return c
