-- Shared drawing for the field's effect pictures: soft glows, rings, beams, bolts and the
-- energy strip. Effect pictures are mostly white, so one picture serves every colour: the
-- model's texture factor (or the field's spark colours) tints it.
local effects = {}

-- A picture for additive drawing (a model with the "Add" alpha function adds the texture's colour
-- and ignores its alpha): the drawing put over opaque black, so its brightness is its colour and
-- what lies around it adds nothing.
function effects.additive(picture, w, h)
  local c = canvas(w, h)
  c:rect(0, 0, w, h)
  c:fill("#000000")
  c:draw(picture, 0, 0)
  return c
end

-- A soft round glow with a bright core, filling a square canvas of the given size.
function effects.glow(size, core)
  local c = canvas(size, size)
  local r = size / 2
  c:circle(r, r, r)
  c:fill(radial(r, r, r, {{0, {1, 1, 1, 1}}, {core or 0.2, {1, 1, 1, 0.9}}, {0.55, {1, 1, 1, 0.3}},
                          {1, {1, 1, 1, 0}}}))
  return c
end

-- A soft ring: bright at the given share of the radius, fading inwards and outwards.
function effects.ring(size, at, width)
  local c = canvas(size, size)
  local r = size / 2
  c:circle(r, r, r)
  c:fill(radial(r, r, r, {{0, {1, 1, 1, 0}}, {at - width, {1, 1, 1, 0}}, {at - width / 3, {1, 1, 1, 0.55}},
                          {at, {1, 1, 1, 1}}, {at + width / 3, {1, 1, 1, 0.55}}, {math.min(1, at + width), {1, 1, 1, 0}},
                          {1, {1, 1, 1, 0}}}))
  return c
end

-- A four-pointed sparkle with a glowing core.
function effects.sparkle(size)
  local c = canvas(size, size)
  local m = size / 2
  c:layer({glow = {blur = size / 12, colour = "#ffffff", strength = 1.5}}, function()
    c:star(m, m, 4, m * 0.92, m * 0.16)
    c:fill(radial(m, m, m, {{0, {1, 1, 1, 1}}, {0.6, {1, 1, 1, 0.85}}, {1, {1, 1, 1, 0.2}}}))
  end)
  c:circle(m, m, m * 0.3)
  c:fill(radial(m, m, m * 0.3, {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}))
  return c
end

-- A horizontal beam across the whole width: a white core in a coloured glow, soft at its long
-- edges, so it can be stretched and repeated along its length.
function effects.beam(w, h, tint)
  local c = canvas(w, h)
  local t = tint or {1, 1, 1}
  c:rect(0, 0, w, h)
  c:fill(linear(0, 0, 0, h, {{0, {t[1], t[2], t[3], 0}}, {0.3, {t[1], t[2], t[3], 0.45}},
                             {0.45, {1, 1, 1, 0.95}}, {0.5, {1, 1, 1, 1}}, {0.55, {1, 1, 1, 0.95}},
                             {0.7, {t[1], t[2], t[3], 0.45}}, {1, {t[1], t[2], t[3], 0}}}))
  return c
end

-- A jagged lightning bolt from the left edge to the right one, with a glow, on a canvas of w by h;
-- upright (from the top edge to the bottom one, on a canvas of h by w) when vertical is set.
function effects.bolt(w, h, seed, tint, vertical)
  local c
  if vertical then
    c = canvas(h, w)
    c:translate(h, 0)
    c:rotate(math.pi / 2)
  else
    c = canvas(w, h)
  end
  math.randomseed(seed)
  local points = {0, h / 2}
  local steps = 9
  for i = 1, steps - 1 do
    points[#points + 1] = w * i / steps
    points[#points + 1] = h / 2 + (math.random() - 0.5) * h * 0.55
  end
  points[#points + 1] = w
  points[#points + 1] = h / 2
  local function path()
    c:new_path()
    c:move_to(points[1], points[2])
    for i = 3, #points, 2 do
      c:line_to(points[i], points[i + 1])
    end
  end
  c:layer({glow = {blur = h / 8, colour = tint or "#9cc8ff", strength = 2}}, function()
    path()
    c:stroke(tint or "#bcdcff", h / 7)
    path()
    c:stroke("#ffffff", h / 22)
  end)
  return c
end

-- A colour moved a share t of the way to white, opaque.
local function toward_white(tint, t)
  return {tint[1] + (1 - tint[1]) * t, tint[2] + (1 - tint[2]) * t, tint[3] + (1 - tint[3]) * t, 1}
end

-- The energy line's strip: u runs along the line, v across it; white in the middle, soft at both
-- long edges and a little brighter in waves along its length. Tinted with the given colour.
function effects.strip(tint)
  local w, h = 128, 32
  local c = canvas(w, h)
  c:rect(0, 0, w, h)
  c:fill(linear(0, 0, 0, h, {{0, {tint[1], tint[2], tint[3], 0}}, {0.25, {tint[1], tint[2], tint[3], 0.5}},
                             {0.42, toward_white(tint, 0.6)}, {0.5, {1, 1, 1, 1}}, {0.58, toward_white(tint, 0.6)},
                             {0.75, {tint[1], tint[2], tint[3], 0.5}}, {1, {tint[1], tint[2], tint[3], 0}}}))
  return c
end

return effects
