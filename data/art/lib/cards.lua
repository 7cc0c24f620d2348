-- The cards the player collects, five levels' worth to an atlas: one picture cut into a 5 by 4
-- grid of cards (cell (i mod 5, i div 5) is card i), each card with a white rim.
local menu = include "menu.lua"

local cards = {}

-- `picture(c, w, h)` paints the whole picture; the cards are cut from it.
function cards.atlas(picture)
  local cw, ch = 64, 88
  local c = canvas(5 * cw, 4 * ch)
  picture(c, 5 * cw, 4 * ch)
  for row = 0, 3 do
    for column = 0, 4 do
      local x, y = column * cw, row * ch
      c:rounded_rect(x + 2, y + 2, cw - 4, ch - 4, 7)
      c:stroke("#ffffff", 4)
      c:rounded_rect(x + 4.5, y + 4.5, cw - 9, ch - 9, 5)
      c:stroke({0.11, 0.24, 0.47, 0.6}, 1.5)
    end
  end
  return c
end

-- The first picture: the menu's bright sky over green hills with the glossy balls.
function cards.meadow(c, w, h)
  menu.sky(c, w, h, 11)
end

-- The second: a sunset over the sea, the sun going down behind the balls' island.
function cards.sunset(c, w, h)
  c:paint(linear(0, 0, 0, h, {{0, "#2a2a7a"}, {0.45, "#e86a4a"}, {0.62, "#ffd27a"}, {0.63, "#3a6ab0"}, {1, "#173a70"}}))
  c:circle(w * 0.62, h * 0.6, h * 0.16)
  c:fill(radial(w * 0.62, h * 0.6, 0, w * 0.62, h * 0.6, h * 0.16, {"#fffbe0", "#ffc445"}))
  c:rect(0, h * 0.63, w, h * 0.37)
  c:fill(linear(0, h * 0.63, 0, h, {"#3a6ab0", "#173a70"}))
  for i = 0, 9 do
    local y = h * (0.66 + i * 0.03)
    c:rect(w * (0.5 - 0.02 * (10 - i)), y, w * (0.24 + 0.04 * (10 - i) * 0.5), 2)
    c:fill({1, 0.85, 0.5, 0.5 - i * 0.04})
  end
  c:ellipse(w * 0.25, h * 0.8, w * 0.2, h * 0.07)
  c:fill(linear(0, h * 0.73, 0, h * 0.87, {"#7ccc62", "#3d8c3e"}))
end

return cards
