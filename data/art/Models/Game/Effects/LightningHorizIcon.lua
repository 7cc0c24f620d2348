-- The mark of a sideways-lightning ball: a golden bolt pointing right.
local c = canvas(64, 64)
c:layer({glow = {blur = 3, colour = "#ffd040", strength = 1.6}, shadow = {dx = 1, dy = 2, blur = 2, colour = {0, 0, 0, 0.5}}}, function()
  c:polygon{4, 28, 36, 46, 36, 34, 60, 40, 26, 18, 26, 30, 4, 22}
  c:fill(linear(4, 18, 60, 46, {"#fffbd0", "#ffd23a", "#f09000"}))
  c:polygon{4, 28, 36, 46, 36, 34, 60, 40, 26, 18, 26, 30, 4, 22}
  c:stroke("#9a5400", 1.5)
end)
return c
