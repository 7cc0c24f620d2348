-- The how-to-play film of the help pages, one picture at a time: a corner of the diamond field
-- on the pages' pale ground, its cells turned by 45 degrees, so that lines run slantwise. The
-- hand swaps the yellow ball with the red one up to its right; the three reds that now lie on
-- one slant glow and vanish in a sparkle, the balls above slide down the slants into the empty
-- cells, and new balls grow in the cells left empty. 256 by 96, 15 pictures a second, 48
-- pictures (3.2 seconds), looping. Used by Video/HowToPlay.avi.lua and by the film textures'
-- first pictures.
local ball = include "ball.lua"
local palette = include "palette.lua"
local effects = include "effects.lua"

local film = {width = 256, height = 96, fps = 15, frames = 48}

-- Cell (i, j) of the lattice: i runs down to the right, j up to the right.
local step, radius = 22, 11
local function centre(i, j)
  return 128 + step * (i + j), 48 + step * (i - j)
end

local function ease(t)
  t = math.max(0, math.min(1, t))
  return t * t * (3 - 2 * t)
end

-- Colours by the palette's numbers: 1 red, 2 green, 3 blue, 4 yellow, 5 purple. The cells in
-- view and their balls before the swap; no three of one colour lie on a slant yet.
local cells = {
  {-2, -1, 3}, {-1, 0, 1}, {0, 1, 1}, {1, 2, 5},
  {-2, -2, 2}, {-1, -1, 5}, {0, 0, 4}, {1, 1, 3}, {2, 2, 2},
  {-1, -2, 4}, {0, -1, 2}, {1, 0, 1}, {2, 1, 5},
}

-- The line the swap makes: (-1, 0), (0, 0), (1, 0), down to the right.
local function in_line(i, j)
  return j == 0 and i >= -1 and i <= 1
end

-- The falls after the line is gone, each one cell down a slant into a cell just emptied:
-- {from i, j, to i, j, first picture}.
local falls = {
  {0, 1, 0, 0, 26},  -- the yellow ball, swapped up, slides back down into the middle
  {1, 1, 1, 0, 26},  -- blue into the line's lower end
  {1, 2, 1, 1, 30},  -- purple into the cell blue left
}
local fall_length = 5

-- New balls grow in the cells nothing falls into, once the falls are done.
local fresh = {{-1, 0, 2}, {0, 1, 1}, {1, 2, 3}}
local grow_from, grow_length = 35, 7

local sparkle = effects.sparkle(40)

-- The pointing hand: a simple white glove with a dark outline, its fingertip at (x, y).
local function hand(c, x, y)
  c:save(function()
    c:translate(x, y)
    c:new_path()
    c:polygon{0, 0, 3, -2, 5, 10, 8, 8, 12, 11, 15, 10, 18, 14, 17, 24, 6, 26, 1, 16, -3, 12, -1, 9, 3, 12}
    c:fill("#ffffff", true)
    c:stroke("#203050", 1.4)
  end)
end

-- The diamond cells behind the balls.
local function field(c)
  for _, cell in ipairs(cells) do
    local x, y = centre(cell[1], cell[2])
    c:new_path()
    c:polygon{x, y - step, x + step, y, x, y + step, x - step, y}
    c:fill("#edf2fa", true)
    c:stroke("#c3d3ea", 1)
  end
end

local function key(i, j)
  return i .. "," .. j
end

function film.frame(t)
  local c = canvas(film.width, film.height)
  c:rect(0, 0, film.width, film.height)
  c:fill(linear(0, 0, 0, film.height, {"#f4f8fd", "#e2ebf6"}))
  field(c)

  local swap = ease((t - 8) / 8)       -- pictures 8..16: the swap
  local vanish = ease((t - 17) / 8)    -- 17..25: the line vanishes

  -- The balls of this picture: {x, y, radius, colour, glowing}.
  local balls, front = {}, nil
  local colour = {}
  for _, cell in ipairs(cells) do
    colour[key(cell[1], cell[2])] = cell[3]
  end
  if t >= 16 then
    colour[key(0, 0)], colour[key(0, 1)] = colour[key(0, 1)], colour[key(0, 0)]
  end
  local moving = {}
  for _, f in ipairs(falls) do
    if t >= f[5] then
      moving[key(f[1], f[2])] = true
    end
  end
  for _, cell in ipairs(cells) do
    local i, j = cell[1], cell[2]
    local k = key(i, j)
    local x, y = centre(i, j)
    if t < 16 and (k == key(0, 0) or k == key(0, 1)) then
      -- The two swapped balls trade places along the up-right slant, passing each other on
      -- either side of it; the yellow one, in the hand, passes in front.
      local yellow = k == key(0, 0)
      local ox, oy = centre(0, yellow and 1 or 0)
      local side = (yellow and 1 or -1) * 8 * math.sin(swap * math.pi)
      x = x + (ox - x) * swap + side * 0.7071
      y = y + (oy - y) * swap + side * 0.7071
      if yellow then
        front = {x, y, radius, cell[3], false}
      else
        table.insert(balls, {x, y, radius, cell[3], false})
      end
    elseif in_line(i, j) and t >= 16 and t < 26 then
      table.insert(balls, {x, y, radius * (1 - vanish), 1, vanish > 0})
    elseif (t < 16 or not in_line(i, j)) and not moving[k] then
      table.insert(balls, {x, y, radius, colour[k], false})
    end
  end
  -- The falls, and each ball at rest in its new cell after it.
  for _, f in ipairs(falls) do
    if t >= f[5] then
      local a = ease((t - f[5]) / fall_length)
      local x0, y0 = centre(f[1], f[2])
      local x1, y1 = centre(f[3], f[4])
      table.insert(balls, {x0 + (x1 - x0) * a, y0 + (y1 - y0) * a, radius, colour[key(f[1], f[2])], false})
    end
  end
  for _, n in ipairs(fresh) do
    local g = ease((t - grow_from) / grow_length)
    if g > 0 then
      local x, y = centre(n[1], n[2])
      table.insert(balls, {x, y, radius * g, n[3], false})
    end
  end

  table.insert(balls, front)
  for _, b in ipairs(balls) do
    local x, y, r = b[1], b[2], b[3]
    if r > 0.5 then
      if b[5] then
        c:circle(x, y, r + 5)
        c:fill(radial(x, y, r + 5, {{0, {1, 1, 0.8, 0.8}}, {1, {1, 1, 0.8, 0}}}))
      end
      ball.draw(c, x, y, r, palette[b[4]], palette.shade[b[4]])
    end
  end
  if vanish > 0 and vanish < 1 then
    local s = 0.4 + 0.8 * math.sin(vanish * math.pi)
    for i = -1, 1 do
      local x, y = centre(i, 0)
      c:save(function()
        c:translate(x, y)
        c:scale(s)
        c:draw(sparkle, -20, -20)
      end)
    end
  end

  -- The hand comes in from the right to the yellow ball, drags it up the slant with the swap,
  -- then leaves to the right, out of the picture.
  local yx, yy = centre(0, 0)
  local rx, ry = centre(0, 1)
  local hx, hy
  if t < 8 then
    local come = ease(t / 8)
    hx, hy = 280 + (yx - 280) * come, 60 + (yy - 60) * come
  elseif t < 17 then
    hx, hy = yx + (rx - yx) * swap, yy + (ry - yy) * swap
  else
    local away = ease((t - 17) / 10)
    hx, hy = rx + (280 - rx) * away, ry + (40 - ry) * away
  end
  -- (film.hand_shown = false leaves the hand out, so a check can see where it shows.)
  if film.hand_shown ~= false then
    hand(c, hx + 2, hy + 4)
  end

  c:rounded_rect(1, 1, film.width - 2, film.height - 2, 10)
  c:stroke("#9db4d4", 2)
  return c
end

return film
