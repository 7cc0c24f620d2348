-- The balls' atlas: 4 by 4 cells of 128 pixels; colour k sits in column k mod 4, row k div 4
-- (texture offsets of 0.25). Colours 0 to 6 are the glossy balls; colour 8, in cell (0, 2), is
-- the field-bonus ball, a pearl with a rainbow sheen and a star. The other cells stay empty.
local ball = include "../lib/ball.lua"
local palette = include "../lib/palette.lua"
local colour = include "../lib/colour.lua"

local cell = 128
local radius = 58 -- leaves a transparent margin, so filtering never bleeds into a neighbour
local c = atlas(4, 4, cell, cell)

for k = 0, 6 do
  c:cell(k % 4, math.floor(k / 4), function(c, w, h)
    ball.draw(c, w / 2, h / 2, radius, palette[k + 1], palette.shade[k + 1])
  end)
end

c:cell(0, 2, function(c, w, h)
  local x, y, r = w / 2, h / 2, radius
  ball.draw(c, x, y, r, colour.hex("#d8dce8"))
  -- Rainbow sheen: soft blobs of every ball colour, screened over the pearl.
  c:save(function()
    c:circle(x, y, r)
    c:clip()
    c:layer({blur = 8, opacity = 0.5}, function()
      for i = 1, 7 do
        local a = (i - 1) / 7 * 2 * math.pi
        c:circle(x + math.cos(a) * r * 0.62, y + math.sin(a) * r * 0.62, r * 0.34)
        c:fill(palette[i])
      end
    end)
  end)
  -- A golden star in the middle, with a dark glow to lift it off the sheen.
  c:layer({shadow = {dx = 0, dy = 2, blur = 3, colour = {0.25, 0.1, 0, 0.6}}}, function()
    c:star(x, y + 2, 5, r * 0.5, r * 0.22)
    c:fill(radial(x - 6, y - 8, r * 0.55, {"#fff6b0", "#ffc820", "#d07000"}))
    c:star(x, y + 2, 5, r * 0.5, r * 0.22)
    c:stroke("#8a4300", 1.5)
  end)
  -- The ball's gloss over everything.
  c:layer({blur = 1.2}, function()
    c:ellipse(x, y - 0.5 * r, 0.58 * r, 0.36 * r)
    c:fill(linear(x, y - 0.86 * r, x, y - 0.14 * r, {{0, {1, 1, 1, 0.7}}, {1, {1, 1, 1, 0}}}))
  end)
end)

return c
