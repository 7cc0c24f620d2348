-- The card atlases: the twenty cards the player collects in five levels are the twenty pieces
-- of the picture the puzzle after them is cut into (5 columns by 4 rows), each piece drawn as a
-- small card: rounded, with a light rim, a gloss over its top and a soft inner shadow.
local paintings = include "paintings.lua"

local cards = {}
cards.columns, cards.rows = 5, 4

-- The 640 by 480 atlas of the cards of picture n.
function cards.atlas(n)
  local w, h = 640, 480
  local cw, ch = w / cards.columns, h / cards.rows
  local picture = canvas(w, h)
  paintings.draw(picture, n)
  local c = canvas(w, h)
  for row = 0, cards.rows - 1 do
    for col = 0, cards.columns - 1 do
      local x, y = col * cw, row * ch
      local m, r = 5, 12
      -- The piece, clipped to the card's rounded shape.
      c:save(function()
        c:new_path()
        c:rounded_rect(x + m, y + m, cw - 2 * m, ch - 2 * m, r)
        c:clip()
        c:draw(picture, 0, 0)
        c:paint(linear(0, y, 0, y + ch, {{0, {1, 1, 1, 0.35}}, {0.45, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.2}}}))
      end)
      -- Its rims: white outside, a thin dark line inside.
      c:new_path()
      c:rounded_rect(x + m, y + m, cw - 2 * m, ch - 2 * m, r)
      c:stroke("#fffaf0", 5)
      c:new_path()
      c:rounded_rect(x + m + 4, y + m + 4, cw - 2 * m - 8, ch - 2 * m - 8, r - 4)
      c:stroke({0.11, 0.24, 0.47, 0.6}, 1.5)
    end
  end
  return c
end

return cards
