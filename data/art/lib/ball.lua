-- The glossy ball: a lit sphere in a base colour with a soft rim, light bounced up from below,
-- a glassy highlight across the top and a small specular spot.
local colour = include "colour.lua"

local ball = {}

-- Draws a ball of radius r centred on (x, y) in the base colour; `shade`, the tone of its
-- shadowed side, defaults to the base colour darkened.
function ball.draw(c, x, y, r, base, shade)
  local light = colour.lighten(base, 0.4)
  local deep = shade or colour.darken(base, 0.62)

  -- Body: lit from the upper left.
  c:circle(x, y, r)
  c:fill(radial(x - 0.35 * r, y - 0.4 * r, 0.05 * r, x, y, r,
                {{0, light}, {0.35, base}, {0.8, colour.mix(base, deep, 0.5)}, {1, deep}}))

  c:save(function()
    c:circle(x, y, r)
    c:clip()
    -- Light bounced up from below, a soft crescent of a brighter tone.
    c:layer({blur = r * 0.08, opacity = 0.75, blend = "screen"}, function()
      c:ellipse(x, y + 0.62 * r, 0.62 * r, 0.3 * r)
      c:fill(radial(x, y + 0.75 * r, 0.6 * r, {colour.lighten(base, 0.35), colour.alpha(base, 0)}))
    end)
    -- Rim: a dark ring that rounds the edge.
    c:circle(x, y, r)
    c:fill(radial(x, y, r, {{0.78, colour.alpha(deep, 0)}, {1, colour.alpha(deep, 0.65)}}))
  end)

  -- Glassy highlight across the top.
  c:layer({blur = r * 0.02}, function()
    c:ellipse(x, y - 0.5 * r, 0.58 * r, 0.36 * r)
    c:fill(linear(x, y - 0.86 * r, x, y - 0.14 * r, {{0, {1, 1, 1, 0.9}}, {0.55, {1, 1, 1, 0.35}}, {1, {1, 1, 1, 0}}}))
  end)
  -- Specular spot.
  c:layer({blur = r * 0.05}, function()
    c:ellipse(x - 0.28 * r, y - 0.6 * r, 0.13 * r, 0.07 * r)
    c:fill({1, 1, 1, 0.95})
  end)
  -- A fine outline keeps the ball crisp on light tiles.
  c:circle(x, y, r - 0.5)
  c:stroke(colour.alpha(colour.darken(base, 0.7), 0.55), 1)
end

return ball
