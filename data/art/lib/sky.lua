-- Shared drawing for the level backgrounds: the colour washes the living sky samples, and the
-- soft clouds that drift over it.
local colour = include "colour.lua"

local sky = {}

-- Smooth periodic value noise: a lattice of random values `period` cells across that repeats
-- itself, so the texture it fills tiles without a seam. Returns f(x, y) in 0..1 for x and y in
-- cells; f(x + period, y) == f(x, y) and likewise in y.
local function periodic(seed, period_x, period_y)
  math.randomseed(seed)
  local grid = {}
  for j = 0, period_y - 1 do
    grid[j] = {}
    for i = 0, period_x - 1 do
      grid[j][i] = math.random()
    end
  end
  local function at(i, j)
    return grid[j % period_y][i % period_x]
  end
  local function smooth(t)
    return t * t * (3 - 2 * t)
  end
  return function(x, y)
    local i, j = math.floor(x), math.floor(y)
    local fx, fy = smooth(x - i), smooth(y - j)
    local top = at(i, j) + (at(i + 1, j) - at(i, j)) * fx
    local bottom = at(i, j + 1) + (at(i + 1, j + 1) - at(i, j + 1)) * fx
    return top + (bottom - top) * fy
  end
end

-- The colour wash of a living sky: a w by h canvas, each texel a colour between `low` and
-- `high` chosen by two octaves of periodic noise (`cells` lattice cells across the width at the
-- coarse octave), so the texture wraps round without a seam in both directions. The sky effect
-- reads it texel by texel and multiplies the sky picture by it: keep the colours light.
function sky.wash(w, h, seed, cells, low, high)
  local rows = math.max(1, math.floor(cells * h / w + 0.5))
  local coarse = periodic(seed, cells, rows)
  local fine = periodic(seed + 1, cells * 2, rows * 2)
  local c = canvas(w, h)
  for y = 0, h - 1 do
    for x = 0, w - 1 do
      local u, v = x / w, y / h
      local n = 0.7 * coarse(u * cells, v * rows) + 0.3 * fine(u * cells * 2, v * rows * 2)
      c:rect(x, y, 1, 1)
      c:fill(colour.mix(low, high, n))
    end
  end
  return c
end

-- A soft cloud in a w by h canvas: a heap of puffs, tallest in the middle on a flat base, lit
-- from above (`light`) over their shaded undersides (`shade`), soft at the edges. `seed`
-- chooses the puffs.
function sky.cloud(w, h, seed, light, shade)
  math.randomseed(seed)
  local c = canvas(w, h)
  local puffs = {}
  local base = h * 0.72
  for i = 1, 11 do
    local t = (i - 0.5) / 11
    local rise = math.sin(t * math.pi)
    local r = h * (0.1 + 0.14 * rise) * (0.85 + 0.3 * math.random())
    local x = w * (0.12 + 0.76 * t) + (math.random() - 0.5) * w * 0.04
    local y = base - r * 0.6 - h * 0.22 * rise * math.random()
    puffs[#puffs + 1] = {x, y, r}
  end
  c:layer({blur = h * 0.035}, function()
    -- The shaded body and base, then each puff's lit top over it.
    for _, p in ipairs(puffs) do
      c:circle(p[1], p[2] + p[3] * 0.25, p[3])
      c:fill(shade)
    end
    c:rounded_rect(w * 0.1, base - h * 0.14, w * 0.8, h * 0.14, h * 0.07)
    c:fill(shade)
    for _, p in ipairs(puffs) do
      c:circle(p[1], p[2], p[3] * 0.92)
      c:fill(radial(p[1] - p[3] * 0.3, p[2] - p[3] * 0.4, 0, p[1], p[2], p[3],
                    {{0, light}, {0.7, light}, {1, colour.mix(light, shade, 0.6)}}))
    end
  end)
  return c
end

-- Four clouds of one sky in a 2 by 2 atlas of w by h cells (2w by 2h): the clouds of `seed`,
-- seed + 1, seed + 2 and seed + 3, left to right, then top to bottom. Each cloud shows one cell.
function sky.clouds(w, h, seed, light, shade)
  local c = canvas(2 * w, 2 * h)
  for k = 0, 3 do
    c:draw(sky.cloud(w, h, seed + k, light, shade), (k % 2) * w, math.floor(k / 2) * h)
  end
  return c
end

return sky
