-- The mark of an upright-lightning ball: a golden bolt pointing down.
local c = canvas(64, 64)
c:layer({glow = {blur = 3, colour = "#ffd040", strength = 1.6}, shadow = {dx = 1, dy = 2, blur = 2, colour = {0, 0, 0, 0.5}}}, function()
  c:polygon{36, 4, 18, 36, 30, 36, 24, 60, 46, 26, 34, 26, 42, 4}
  c:fill(linear(18, 4, 46, 60, {"#fffbd0", "#ffd23a", "#f09000"}))
  c:polygon{36, 4, 18, 36, 30, 36, 24, 60, 46, 26, 34, 26, 42, 4}
  c:stroke("#9a5400", 1.5)
end)
return c
