-- The tiles' atlas: one column of eight 128-pixel cells, a tile kind per row (texture offset
-- kind / 8): silver, gold, card (gold with a playing card set in it) and the colour tiles of kinds
-- 3 to 6 (enamel in a silver frame); the last row stays empty.
local tile = include "../lib/tile.lua"
local colour = include "../lib/colour.lua"

local size = 128
local c = atlas(1, 8, size, size)
local silver = {colour.hex("#f4f6fa"), colour.hex("#b4bcc8"), colour.hex("#6a7280")}
local gold = {colour.hex("#fff2a8"), colour.hex("#e2ae2c"), colour.hex("#8a5a08")}

c:cell(0, 0, function(c) tile.draw(c, size, silver, 11) end)
c:cell(0, 1, function(c) tile.draw(c, size, gold, 12) end)
c:cell(0, 2, function(c)
  tile.draw(c, size, gold, 13)
  -- A card, tilted, with a heart on it.
  c:layer({shadow = {dx = 2, dy = 3, blur = 3, colour = {0.3, 0.15, 0, 0.6}}}, function()
    c:translate(size / 2, size / 2)
    c:rotate(-0.18)
    c:rounded_rect(-22, -30, 44, 60, 6)
    c:fill(linear(0, -30, 0, 30, {"#ffffff", "#e8e4dc"}))
    c:rounded_rect(-22, -30, 44, 60, 6)
    c:stroke("#7a5a20", 1.5)
    -- Heart: two arcs and a point.
    c:move_to(0, 14)
    c:curve_to(-20, 0, -14, -18, 0, -8)
    c:curve_to(14, -18, 20, 0, 0, 14)
    c:close_path()
    c:fill(radial(-4, -6, 20, {"#ff6070", "#c8102a"}))
  end)
end)
-- Colour tiles: kind k takes colour k - 2 (green, blue, yellow, purple), enamel in a silver frame.
local palette = include "../lib/palette.lua"
for kind = 3, 6 do
  local base = palette[kind - 2 + 1]
  c:cell(0, kind, function(c)
    tile.draw(c, size, silver, 11 + kind)
    c:layer({shadow = {dx = 0, dy = 1, blur = 2, colour = {0, 0, 0, 0.5}}}, function()
      c:circle(size / 2, size / 2, 30)
      c:fill(radial(size / 2 - 8, size / 2 - 10, 36, {colour.mix(base, colour.hex("#ffffff"), 0.6), base,
                                                        palette.shade[kind - 2 + 1]}))
      c:circle(size / 2, size / 2, 30)
      c:stroke("#5a6270", 2)
    end)
  end)
end

return c
