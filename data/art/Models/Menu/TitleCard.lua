-- The intro's title card: the sky, the lettered name and a line under it, full screen.
local menu = include "../../lib/menu.lua"
local c = canvas(1024, 768)
menu.sky(c, 1024, 768, 5)
menu.title(c, "Zephon Puzzle", 512, 340, 104)
c:layer({shadow = {dx = 1, dy = 2, blur = 3, colour = "#ffffff", strength = 0.8}}, function()
  c:new_path()
  c:text(font(menu.bold), 30, "Match three, light them all!", 512, 420, "centre")
  c:fill("#1d3c78")
end)
return c
