-- A bevelled metal plate that fills a square cell: the face of a field tile.
local colour = include "colour.lua"

local tile = {}

-- metal = {light, mid, dark} tones; seed varies the brushed grain.
function tile.draw(c, size, metal, seed)
  local light, mid, dark = metal[1], metal[2], metal[3]
  local m = 3           -- margin, so neighbouring cells never bleed into each other
  local s = size - 2 * m
  local bevel = 9
  -- Outer frame: lit from the top left.
  c:rounded_rect(m, m, s, s, 14)
  c:fill(linear(m, m, m + s, m + s, {light, mid, dark}))
  -- Face, inset, with the light reversed so the frame reads as a raised bevel.
  c:save(function()
    c:rounded_rect(m + bevel, m + bevel, s - 2 * bevel, s - 2 * bevel, 8)
    c:clip()
    c:paint(linear(m, m, m, m + s, {colour.mix(mid, light, 0.35), mid, colour.mix(mid, dark, 0.4)}))
    -- Brushed grain: stretched noise, faint.
    c:noise{seed = seed, scale_x = 60, scale_y = 1.6, octaves = 3, low = 0.3, high = 0.7,
            from = colour.alpha(dark, 0.22), to = colour.alpha(light, 0.22)}
    -- A soft sheen across the upper half.
    c:layer({blur = 6, opacity = 0.55}, function()
      c:ellipse(size * 0.42, size * 0.3, size * 0.42, size * 0.16)
      c:fill({1, 1, 1, 0.6})
    end)
  end)
  -- Inner shadow line under the top bevel and light line over the bottom one.
  c:rounded_rect(m + bevel, m + bevel, s - 2 * bevel, s - 2 * bevel, 8)
  c:stroke(linear(0, m + bevel, 0, m + s - bevel, {colour.alpha(dark, 0.9), colour.alpha(light, 0.7)}), 1.5)
  c:rounded_rect(m + 0.5, m + 0.5, s - 1, s - 1, 14)
  c:stroke(colour.alpha(colour.darken(dark, 0.5), 0.8), 1)
end

return tile
