-- The how-to-play film of the help pages, one picture at a time: a row of balls on the pages'
-- pale ground; the hand swaps the yellow ball with the red beside it, the three reds that line
-- up glow and vanish in a sparkle, and new balls drop into their places. 256 by 96, 15 pictures
-- a second, 48 pictures (3.2 seconds), looping. Used by Video/HowToPlay.avi.lua and by the
-- film textures' first pictures.
local ball = include "ball.lua"
local palette = include "palette.lua"
local effects = include "effects.lua"

local film = {width = 256, height = 96, fps = 15, frames = 48}

local spacing, radius, row_y = 34, 14, 56
local function column_x(k)
  return 128 + (k - 3) * spacing
end

local function ease(t)
  t = math.max(0, math.min(1, t))
  return t * t * (3 - 2 * t)
end

-- Colours by the palette's numbers: 1 red, 2 green, 3 blue, 4 yellow, 5 purple.
local before = {3, 1, 4, 1, 1, 2, 5}
local after = {3, 4, 1, 1, 1, 2, 5}
local fresh = {2, 5, 3}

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

function film.frame(i)
  local c = canvas(film.width, film.height)
  c:rect(0, 0, film.width, film.height)
  c:fill(linear(0, 0, 0, film.height, {"#f4f8fd", "#e2ebf6"}))
  c:rounded_rect(1, 1, film.width - 2, film.height - 2, 10)
  c:stroke("#9db4d4", 2)

  local t = i
  local swap = ease((t - 8) / 8)       -- pictures 8..16: the swap
  local vanish = ease((t - 17) / 8)    -- 17..25: the line vanishes
  local drop = ease((t - 26) / 10)     -- 26..36: new balls fall in
  for k = 0, 6 do
    local colour = before[k + 1]
    local x, y = column_x(k), row_y
    if t >= 16 then
      colour = after[k + 1]
    elseif k == 1 or k == 2 then
      -- The two swapped balls trade places, the yellow one passing in front on a low arc.
      local from, to = column_x(k), column_x(k == 1 and 2 or 1)
      x = from + (to - from) * swap
      y = row_y + (k == 2 and -1 or 1) * 8 * math.sin(swap * math.pi)
    end
    local r = radius
    local line = t >= 16 and k >= 2 and k <= 4
    if line and t >= 26 then
      -- Fresh balls fall from above into the emptied places.
      colour = fresh[k - 1]
      y = -radius + (row_y + radius) * drop
    elseif line then
      r = radius * (1 - vanish)
    end
    if r > 0.5 then
      if line and t < 26 and vanish > 0 then
        c:circle(x, y, r + 5)
        c:fill(radial(x, y, r + 5, {{0, {1, 1, 0.8, 0.8}}, {1, {1, 1, 0.8, 0}}}))
      end
      ball.draw(c, x, y, r, palette[colour], palette.shade[colour])
    end
    if line and vanish > 0 and vanish < 1 then
      local s = 0.4 + 0.8 * math.sin(vanish * math.pi)
      c:save(function()
        c:translate(x, row_y)
        c:scale(s)
        c:draw(sparkle, -20, -20)
      end)
    end
  end
  -- The hand comes to the yellow ball, drags it left with the swap, then leaves the picture.
  local come = ease(t / 8)
  local hx = 240 + (column_x(2) - 240) * come
  local hy = 96 + (row_y - 96) * come
  if t >= 8 then
    hx = column_x(2) + (column_x(1) - column_x(2)) * swap
    hy = row_y
  end
  if t >= 17 then
    -- Off down the picture's bottom edge, the whole hand, fingertip included.
    local away = ease((t - 17) / 10)
    hx = column_x(1) + (20 - column_x(1)) * away
    hy = row_y + 64 * away
  end
  hand(c, hx + 2, hy + 4)
  return c
end

return film
