-- A backdrop for the play field: a twilight sky, lit low from the middle, with drifting clouds,
-- a scatter of stars and three ranges of misty hills.
local colour = include "../lib/colour.lua"

local w, h = 1024, 768
local c = canvas(w, h)
math.randomseed(7)

-- Sky.
c:paint(linear(0, 0, 0, h, {{0, "#0b1030"}, {0.45, "#2a2f6e"}, {0.75, "#7a4f8e"}, {1, "#f0a070"}}))
-- The glow of the low sun behind the hills.
c:paint(radial(w * 0.5, h * 0.78, 0, w * 0.5, h * 0.78, w * 0.6,
               {{0, {1, 0.85, 0.6, 0.75}}, {0.35, {1, 0.6, 0.45, 0.25}}, {1, {1, 0.5, 0.5, 0}}}))

-- Stars, fading out towards the horizon.
for i = 1, 160 do
  local x, y = math.random() * w, math.random() ^ 1.7 * h * 0.6
  local fade = 1 - y / (h * 0.6)
  local r = 0.6 + math.random() * 1.1
  c:circle(x, y, r)
  c:fill({1, 1, 0.95, 0.35 + 0.6 * fade * math.random()})
end
c:layer({glow = {blur = 4, colour = "#fff4d0", strength = 2.5}}, function()
  for i = 1, 9 do
    local x, y = math.random() * w, math.random() * h * 0.3
    c:star(x, y, 4, 6, 1.4)
    c:fill("#ffffff")
  end
end)

-- Clouds: soft noise, thickest in a band above the hills.
c:save(function()
  c:rect(0, h * 0.25, w, h * 0.5)
  c:clip()
  c:layer({opacity = 0.7}, function()
    c:noise{seed = 3, scale_x = 260, scale_y = 70, octaves = 5, low = 0.48, high = 0.8,
            from = {0.95, 0.7, 0.8, 0}, to = {1, 0.88, 0.9, 0.85}}
    -- Keep them in their band: fade out above and below.
    c:layer({blend = "erase"}, function()
      c:paint(linear(0, h * 0.25, 0, h * 0.75, {{0, {0, 0, 0, 1}}, {0.35, {0, 0, 0, 0}}, {0.7, {0, 0, 0, 0}}, {1, {0, 0, 0, 1}}}))
    end)
  end)
end)

-- Hills, far to near: each range a noisy ridge line filled with a misty gradient.
local function range(seed, base, height, top, bottom)
  c:move_to(0, h)
  for x = 0, w, 8 do
    c:line_to(x, base - height * noise(x / 220, 0.5, seed, 3))
  end
  c:line_to(w, h)
  c:close_path()
  c:fill(linear(0, base - height, 0, h, {top, bottom}))
end
range(21, h * 0.78, 170, "#6a4a8ace", "#3a2a5a")
range(22, h * 0.86, 150, "#40306a", "#20183a")
range(23, h * 0.95, 130, "#1e1838", "#0c0a18")

-- A soft vignette draws the eye to the middle, where the field lies.
c:paint(radial(w / 2, h / 2, h * 0.45, w / 2, h / 2, w * 0.75, {{0, {0, 0, 0, 0}}, {1, {0, 0, 0.05, 0.55}}}))
return c
