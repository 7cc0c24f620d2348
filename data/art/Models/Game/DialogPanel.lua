-- The framed panel of the game's own dialogs (pause, quit, level complete, game over), 352 by 352
-- with its shadow margin: the menu's panel, with a band of warm light behind the heading. Drawn
-- 24 in from the sides and 20 from the top and bottom of a 400 by 392 canvas, so that its soft
-- shadow fades out inside the picture and the picture's edges stay clear.
local menu = include "../../lib/menu.lua"
local c = canvas(400, 392)
c:translate(24, 20)
menu.panel(c, 352, 352)
c:save(function()
  c:rounded_rect(23, 15.8, 306, 300, 21)
  c:clip()
  c:rect(23, 30, 306, 64)
  c:fill(linear(0, 30, 0, 94, {{0, {1, 0.85, 0.45, 0}}, {0.5, {1, 0.85, 0.45, 0.35}}, {1, {1, 0.85, 0.45, 0}}}))
end)
return c
