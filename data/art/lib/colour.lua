-- Colour helpers for the image recipes: colours are {r, g, b, a} tables in 0..1.
local colour = {}

function colour.hex(text)
  local r, g, b = text:match("^#(%x%x)(%x%x)(%x%x)$")
  assert(r, "colour.hex: #rrggbb expected")
  return {tonumber(r, 16) / 255, tonumber(g, 16) / 255, tonumber(b, 16) / 255, 1}
end

-- The colour with another alpha.
function colour.alpha(c, a)
  return {c[1], c[2], c[3], a}
end

-- Linear blend from a to b.
function colour.mix(a, b, t)
  return {a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t,
          (a[4] or 1) + ((b[4] or 1) - (a[4] or 1)) * t}
end

function colour.lighten(c, t)
  return colour.mix(c, {1, 1, 1, c[4] or 1}, t)
end

function colour.darken(c, t)
  return colour.mix(c, {0, 0, 0, c[4] or 1}, t)
end

return colour
