-- The twenty pictures of the picture puzzles, one for each building of the world map: picture n
-- shows building n, the one its puzzle raises, drawn large with the map's own drawing in a view
-- of the game's world that suits it (coasts, hills, towns, nights), painted in the menu's manner:
-- soft gradients, light from the top left, noise for texture. paintings.draw(c, n) paints picture
-- n (1 to 20) over the whole of a 640 by 480 canvas; the same n always gives the same picture.
-- The drawing bricks (sky, hills, water, houses, trees...) come first.
local colour = include "colour.lua"
local map = include "map.lua"

local W, H = 640, 480
local P = {}

-- Bricks --------------------------------------------------------------------------------------

-- A sky from `top` to `bottom` (colours), with an optional sun or moon glow at (x, y).
local function sky(c, top, mid, bottom, glow)
  c:paint(linear(0, 0, 0, H, {{0, top}, {0.55, mid}, {1, bottom}}))
  if glow then
    c:paint(radial(glow[1], glow[2], 0, glow[1], glow[2], glow[3],
                   {{0, glow[4]}, {1, {1, 1, 1, 0}}}))
  end
end

-- Soft clouds in a band from y0 to y1.
local function clouds(c, seed, y0, y1, tint, opacity)
  c:save(function()
    c:rect(0, y0, W, y1 - y0)
    c:clip()
    c:layer({opacity = opacity or 0.8}, function()
      c:noise{seed = seed, scale_x = 180, scale_y = 45, octaves = 5, low = 0.5, high = 0.78,
              from = {tint[1], tint[2], tint[3], 0}, to = {tint[1], tint[2], tint[3], 0.95}}
      c:layer({blend = "erase"}, function()
        c:paint(linear(0, y0, 0, y1, {{0, {0, 0, 0, 1}}, {0.3, {0, 0, 0, 0}}, {0.7, {0, 0, 0, 0}}, {1, {0, 0, 0, 1}}}))
      end)
    end)
  end)
end

-- A round sun or moon with a glow.
local function disc(c, x, y, r, fill, glowColour)
  c:layer({glow = {blur = r * 0.9, colour = glowColour or fill, strength = 1.6}}, function()
    c:circle(x, y, r)
    c:fill(fill)
  end)
end

-- Stars scattered over the upper part.
local function stars(c, seed, count, maxY)
  math.randomseed(seed)
  for i = 1, count do
    local x, y = math.random() * W, math.random() ^ 1.5 * maxY
    c:circle(x, y, 0.6 + math.random() * 1.2)
    c:fill({1, 1, 0.92, 0.4 + 0.6 * math.random()})
  end
end

-- A ridge of hills: a noisy line around `base`, `height` high, filled top to bottom.
local function hills(c, seed, base, height, top, bottom, roughness)
  c:new_path()
  c:move_to(0, H)
  for x = 0, W, 6 do
    c:line_to(x, base - height * noise(x / (roughness or 200), 0.5, seed, 3))
  end
  c:line_to(W, H)
  c:close_path()
  c:fill(linear(0, base - height, 0, H, {top, bottom}))
end

-- Sharp mountains with snowy tops.
local function mountains(c, seed, base, height, rock, snow)
  math.randomseed(seed)
  local x = -60
  while x < W + 60 do
    local w = 140 + math.random() * 120
    local h = height * (0.6 + math.random() * 0.4)
    local peak = x + w / 2
    c:new_path()
    c:polygon{x, base, peak, base - h, x + w, base}
    c:fill(linear(peak, base - h, peak, base, {rock, colour.darken(colour.hex(rock), 0.7)}))
    c:new_path()
    c:polygon{peak - w * 0.16, base - h * 0.68, peak, base - h, peak + w * 0.16, base - h * 0.68,
              peak + w * 0.05, base - h * 0.62, peak - w * 0.04, base - h * 0.7}
    c:fill(snow)
    x = x + w * 0.62
  end
end

-- Water from y down, with shimmering streaks.
local function water(c, seed, y, top, bottom, shine)
  c:new_path()
  c:rect(0, y, W, H - y)
  c:fill(linear(0, y, 0, H, {top, bottom}))
  math.randomseed(seed)
  for i = 1, 70 do
    local sy = y + 4 + math.random() * (H - y - 4)
    local sx = math.random() * W
    local len = 10 + math.random() * 40 * (sy - y) / (H - y)
    c:new_path()
    c:move_to(sx, sy)
    c:line_to(sx + len, sy)
    c:stroke(shine or {1, 1, 1, 0.25}, 1.5)
  end
end

-- A reflection band of light on water under a sun at x.
local function glitter(c, x, y, w, tint)
  for i = 0, 14 do
    local yy = y + 6 + i * 8
    c:new_path()
    c:rect(x - w / 2 + i * 2, yy, w - i * 4, 2.5)
    c:fill({tint[1], tint[2], tint[3], 0.55 - i * 0.03})
  end
end

-- A round-topped tree.
local function tree(c, x, y, s, leaf, trunk)
  c:new_path()
  c:rect(x - s * 0.08, y - s * 0.5, s * 0.16, s * 0.5)
  c:fill(trunk or "#6b4424")
  c:new_path()
  c:circle(x, y - s * 0.75, s * 0.42)
  c:circle(x - s * 0.25, y - s * 0.55, s * 0.3)
  c:circle(x + s * 0.25, y - s * 0.55, s * 0.3)
  c:fill(radial(x - s * 0.2, y - s, s * 0.1, x, y - s * 0.6, s * 0.7,
                {colour.lighten(colour.hex(leaf), 0.35), leaf}))
end

-- A pointed fir.
local function fir(c, x, y, s, leaf)
  c:new_path()
  c:rect(x - s * 0.05, y - s * 0.15, s * 0.1, s * 0.15)
  c:fill("#4a2e18")
  for k = 0, 2 do
    local top = y - s * (0.55 + k * 0.25)
    local half = s * (0.34 - k * 0.08)
    c:new_path()
    c:polygon{x - half, y - s * (0.12 + k * 0.25), x, top - s * 0.2, x + half, y - s * (0.12 + k * 0.25)}
    c:fill(linear(x - half, top, x + half, top, {colour.lighten(colour.hex(leaf), 0.25), leaf}))
  end
end

-- A house: walls w by h with its bottom left at (x, y - h), a gable roof and windows.
local function house(c, x, y, w, h, wall, roof, lit)
  c:new_path()
  c:rect(x, y - h, w, h)
  c:fill(linear(x, y - h, x + w, y, {colour.lighten(colour.hex(wall), 0.15), wall}))
  c:new_path()
  c:polygon{x - w * 0.1, y - h, x + w / 2, y - h - w * 0.55, x + w * 1.1, y - h}
  c:fill(linear(x, y - h - w * 0.5, x + w, y - h, {colour.lighten(colour.hex(roof), 0.2), roof}))
  local win = lit and "#ffd870" or "#34466a"
  local ww = w * 0.18
  for i = 0, 1 do
    c:new_path()
    c:rect(x + w * (0.18 + i * 0.46), y - h * 0.72, ww, ww * 1.2)
    c:fill(win)
  end
  c:new_path()
  c:rect(x + w * 0.42, y - h * 0.4, w * 0.16, h * 0.4)
  c:fill("#5a3620")
end

-- A sailing boat on the water line at (x, y).
local function boat(c, x, y, s, hull, sail)
  c:new_path()
  c:polygon{x - s, y - s * 0.3, x + s, y - s * 0.3, x + s * 0.7, y, x - s * 0.7, y}
  c:fill(hull)
  c:new_path()
  c:rect(x - 1.5, y - s * 1.9, 3, s * 1.6)
  c:fill("#3a2a1a")
  c:new_path()
  c:polygon{x + 3, y - s * 1.85, x + s * 0.9, y - s * 0.4, x + 3, y - s * 0.4}
  c:fill(sail)
  c:new_path()
  c:polygon{x - 3, y - s * 1.6, x - s * 0.6, y - s * 0.45, x - 3, y - s * 0.45}
  c:fill(colour.darken(colour.hex(sail), 0.88))
end

-- A warm texture of brush strokes over everything, so the picture reads as painted.
local function canvasGrain(c, seed)
  c:layer({opacity = 0.12, blend = "overlay"}, function()
    c:noise{seed = seed, scale_x = 3, scale_y = 14, octaves = 2, low = 0.2, high = 0.8,
            from = "#000000", to = "#ffffff"}
  end)
  c:paint(radial(W / 2, H / 2, H * 0.5, W / 2, H / 2, W * 0.72, {{0, {0, 0, 0, 0}}, {1, {0.05, 0.02, 0.1, 0.35}}}))
end

-- A glossy round fruit.
local function fruit(c, x, y, r, base)
  c:layer({shadow = {dx = r * 0.3, dy = r * 0.2, blur = r * 0.4, colour = "#201010", strength = 0.5}}, function()
    c:new_path()
    c:circle(x, y, r)
    c:fill(radial(x - r * 0.35, y - r * 0.4, r * 0.1, x, y, r * 1.1,
                  {colour.lighten(colour.hex(base), 0.5), base, colour.darken(colour.hex(base), 0.55)}))
  end)
end

-- A flower: petals round a heart.
local function flower(c, x, y, r, petal, heart)
  for k = 0, 5 do
    local a = k * math.pi / 3
    c:new_path()
    c:circle(x + math.cos(a) * r * 0.6, y + math.sin(a) * r * 0.6, r * 0.5)
    c:fill(petal)
  end
  c:new_path()
  c:circle(x, y, r * 0.4)
  c:fill(heart)
end

-- Palms: a bent trunk and six fronds, their feet at the points given.
local function palms(c, feet)
  for _, p in ipairs(feet) do
    c:new_path()
    c:move_to(p[1], p[2])
    c:curve_to(p[1] + 10, p[2] - 60, p[1] - 10, p[2] - 100, p[1] + 6, p[2] - 130)
    c:stroke("#7a5a30", 8)
    for k = 0, 5 do
      local a = -math.pi / 2 + (k - 2.5) * 0.55
      c:new_path()
      c:move_to(p[1] + 6, p[2] - 130)
      c:curve_to(p[1] + 6 + math.cos(a) * 40, p[2] - 150 + math.sin(a) * 20,
                 p[1] + 6 + math.cos(a) * 70, p[2] - 110 + math.sin(a) * 30,
                 p[1] + 6 + math.cos(a) * 80, p[2] - 90 + math.sin(a) * 20)
      c:stroke("#3a8a30", 7)
    end
  end
end

-- A hot-air balloon of radius r centred at (x, y): striped envelope, ropes, basket.
local function balloon(c, x, y, r)
  for k = 0, 5 do
    c:save(function()
      c:new_path()
      c:circle(x, y, r)
      c:clip()
      c:new_path()
      c:rect(x - r + k * r / 3, y - r, r / 3, 2 * r)
      c:fill(k % 2 == 0 and "#e83a2a" or "#f8d040")
    end)
  end
  c:new_path()
  c:circle(x, y, r)
  c:fill(radial(x - r * 0.38, y - r * 0.5, 5, x, y, r, {{0, {1, 1, 1, 0.45}}, {0.6, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.3}}}))
  c:new_path()
  c:move_to(x - r * 0.62, y + r * 0.78)
  c:line_to(x - r * 0.22, y + r * 1.6)
  c:move_to(x + r * 0.62, y + r * 0.78)
  c:line_to(x + r * 0.22, y + r * 1.6)
  c:stroke("#4a3a2a", 2)
  c:new_path()
  c:rect(x - r * 0.25, y + r * 1.6, r * 0.5, r * 0.35)
  c:fill("#8a5a2a")
end

-- Fireworks: bursts {x, y, radius, colour} of glowing rays.
local function fireworks(c, bursts)
  for _, b in ipairs(bursts) do
    c:layer({glow = {blur = 8, colour = b[4], strength = 1.6}}, function()
      for k = 0, 23 do
        local a = k * math.pi / 12
        c:new_path()
        c:move_to(b[1] + math.cos(a) * b[3] * 0.25, b[2] + math.sin(a) * b[3] * 0.25)
        c:line_to(b[1] + math.cos(a) * b[3], b[2] + math.sin(a) * b[3])
        c:stroke(b[4], 2.5)
      end
    end)
  end
end

-- The milky way across a night sky.
local function milkyWay(c, seed, angle)
  c:layer({opacity = 0.45}, function()
    c:save(function()
      c:translate(320, 200)
      c:rotate(angle)
      c:new_path()
      c:ellipse(0, 0, 420, 50)
      c:clip()
      c:noise{seed = seed, scale_x = 60, scale_y = 20, octaves = 4, low = 0.3, high = 0.8,
              from = {0.7, 0.7, 1, 0}, to = {0.9, 0.85, 1, 0.9}}
    end)
  end)
end

-- A market stall at x with a striped awning over y and its fruit.
local function stall(c, x, y, stripe, k0)
  for k = 0, 5 do
    c:new_path()
    c:rect(x + k * 20, y, 20, 26)
    c:fill(k % 2 == 0 and stripe or "#f8f4e8")
  end
  c:new_path()
  c:rect(x + 4, y + 26, 112, 50)
  c:fill("#8a5a30")
  for k = 0, 6 do
    fruit(c, x + 14 + k * 15, y + 22, 7, ({"#e02a20", "#f0a020", "#8ac030"})[(k + k0) % 3 + 1])
  end
end

-- Snowflakes over the whole picture.
local function snow(c, seed, count)
  math.randomseed(seed)
  for i = 1, count do
    c:new_path()
    c:circle(math.random() * W, math.random() * H, 1 + math.random() * 2)
    c:fill({1, 1, 1, 0.8})
  end
end

-- The pictures -------------------------------------------------------------------------------

-- Where each picture's building stands: the middle of its base line (x, y) and how many times
-- its size on the map it is drawn.
local PLACES = {
  {320, 392, 2.1}, {150, 272, 1.45}, {420, 352, 1.6}, {320, 312, 1.85}, {330, 360, 1.7},
  {320, 330, 1.55}, {330, 352, 1.8}, {270, 420, 2.0}, {400, 392, 2.1}, {320, 404, 2.2},
  {320, 440, 2.0}, {320, 416, 2.0}, {320, 392, 2.0}, {320, 356, 1.9}, {300, 338, 1.9},
  {320, 300, 1.75}, {320, 420, 2.0}, {320, 414, 2.1}, {320, 420, 2.2}, {320, 416, 2.2},
}

-- Building n in picture n, at its place.
local function building(c, n)
  local at = PLACES[n]
  local x, y, s = at[1], at[2], at[3]
  c:save(function()
    c:translate(x - 64 * s, y - 150 * s)
    c:scale(s, s)
    map.draw(c, n)
  end)
end

-- 1: the rose cottage in a spring meadow.
P[1] = function(c)
  sky(c, "#5a9ae0", "#b8dcf6", "#fff8e0", {520, 90, 220, {1, 1, 0.85, 0.6}})
  disc(c, 520, 90, 28, "#fffbe0", "#fff0a0")
  clouds(c, 11, 40, 200, {1, 1, 1}, 0.8)
  hills(c, 12, 300, 70, "#a8d480", "#6aa850", 240)
  hills(c, 13, 370, 60, "#96cc70", "#5a9a44", 200)
  tree(c, 80, 380, 110, "#4a8a3a")
  tree(c, 570, 372, 100, "#3a7a30")
  building(c, 1)
  -- Rose bushes by the walls, and the meadow's flowers.
  for i, x in ipairs({196, 222, 418, 444}) do
    c:new_path()
    c:circle(x, 384, 15)
    c:fill("#3a7a30")
    flower(c, x - 5, 378, 6, i % 2 == 0 and "#f04a6a" or "#e8203a", "#f8d040")
    flower(c, x + 6, 388, 5, "#f87a9a", "#f8d040")
  end
  for i = 0, 20 do
    flower(c, 15 + i * 30, 448 + (i % 3) * 9, 5, i % 2 == 0 and "#f8f0f0" or "#f06080", "#f0a020")
  end
  canvasGrain(c, 14)
end

-- 2: the lighthouse on the cliff at dusk.
P[2] = function(c)
  sky(c, "#1c2a5a", "#c86a6a", "#ffd49a", {470, 300, 260, {1, 0.8, 0.5, 0.8}})
  clouds(c, 21, 80, 260, {1, 0.75, 0.7}, 0.7)
  disc(c, 470, 300, 34, "#ffe6a0", "#ffb060")
  water(c, 22, 320, "#6a5a8a", "#1a2444", {1, 0.85, 0.6, 0.35})
  glitter(c, 470, 320, 120, {1, 0.85, 0.5})
  -- The cliff on the left, falling to the sea, with rocks in the surf.
  c:new_path()
  c:move_to(0, 250)
  c:curve_to(120, 262, 220, 262, 260, 300)
  c:curve_to(290, 340, 300, 420, 330, H)
  c:line_to(0, H)
  c:close_path()
  c:fill(linear(0, 250, 330, H, {"#7a6a5a", "#3a2e2a"}))
  c:new_path()
  c:move_to(0, 262)
  c:curve_to(120, 270, 210, 268, 250, 296)
  c:line_to(240, 300)
  c:curve_to(200, 280, 100, 282, 0, 280)
  c:close_path()
  c:fill("#5a8a4a")
  for _, r in ipairs({{380, 440, 30}, {440, 460, 20}, {350, 470, 24}}) do
    c:new_path()
    c:ellipse(r[1], r[2], r[3], r[3] * 0.6)
    c:fill("#3a3030")
  end
  -- The lamp's beam over the sea, behind the tower.
  local lamp = {150, 272 - (150 - 33) * 1.45}
  c:layer({opacity = 0.35}, function()
    c:new_path()
    c:polygon{lamp[1], lamp[2], 640, lamp[2] - 90, 640, lamp[2] + 50}
    c:fill(linear(lamp[1], 0, 640, 0, {{1, 0.95, 0.7, 0.9}, {1, 0.95, 0.7, 0}}))
  end)
  building(c, 2)
  canvasGrain(c, 24)
end

-- 3: the windmill among golden fields.
P[3] = function(c)
  sky(c, "#3a86d8", "#9cd0f4", "#fff2d0", {120, 80, 220, {1, 1, 0.85, 0.7}})
  disc(c, 120, 80, 30, "#fff8d8", "#fff0a0")
  clouds(c, 31, 40, 200, {1, 1, 1}, 0.9)
  hills(c, 32, 300, 60, "#7ab868", "#5a9a50", 240)
  hills(c, 33, 360, 50, "#e8c860", "#c89a30", 180)
  -- Furrows.
  for i = 0, 12 do
    c:new_path()
    c:move_to(-40 + i * 60, H)
    c:line_to(320 + (i - 6) * 12, 330)
    c:stroke({0.6, 0.45, 0.15, 0.35}, 3)
  end
  tree(c, 120, 330, 80, "#4a8a3a")
  tree(c, 590, 320, 60, "#3a7a34")
  building(c, 3)
  hills(c, 34, 480, 30, "#c8a040", "#8a6a20", 120)
  canvasGrain(c, 35)
end

-- 4: the castle on the green hill below the mountains.
P[4] = function(c)
  sky(c, "#4a7ad0", "#a8cdf0", "#f0f4e8")
  clouds(c, 41, 30, 220, {1, 1, 1}, 0.85)
  mountains(c, 42, 300, 160, "#8aa0c8", "#f4f8ff")
  hills(c, 43, 340, 110, "#86c46a", "#4a8a3a", 260)
  -- The road up to the gate.
  c:new_path()
  c:move_to(308, 306)
  c:curve_to(260, 360, 380, 400, 300, H)
  c:line_to(360, H)
  c:curve_to(430, 400, 310, 360, 332, 306)
  c:fill("#d8c090")
  building(c, 4)
  for i = 0, 6 do
    fir(c, 30 + i * 26, 420 + (i % 2) * 16, 70, "#2e6a30")
    fir(c, 620 - i * 26, 424 + (i % 2) * 14, 64, "#2e6a30")
  end
  canvasGrain(c, 44)
end

-- 5: the observatory on the hill under the starry sky.
P[5] = function(c)
  sky(c, "#020414", "#10204a", "#2a3a6a")
  stars(c, 51, 260, 380)
  milkyWay(c, 52, -0.5)
  hills(c, 53, 400, 110, "#141a34", "#05060e", 220)
  building(c, 5)
  hills(c, 54, 480, 40, "#0c1024", "#05060e", 160)
  canvasGrain(c, 55)
end

-- 6: the pagoda by the mountain lake.
P[6] = function(c)
  sky(c, "#e89ab0", "#f8d0c8", "#fff0e0", {180, 150, 200, {1, 0.95, 0.85, 0.7}})
  disc(c, 180, 150, 30, "#fff4e8", "#ffd0c0")
  clouds(c, 61, 30, 180, {1, 0.95, 0.95}, 0.7)
  mountains(c, 62, 290, 200, "#9a8ab0", "#ffffff")
  hills(c, 63, 334, 50, "#5a8a5a", "#3a6a4a", 120)
  water(c, 64, 334, "#8a9ac8", "#3a4a7a")
  -- The mountains mirrored faintly in the lake.
  c:layer({opacity = 0.2}, function()
    c:save(function()
      c:translate(0, 668)
      c:scale(1, -1)
      mountains(c, 62, 334, 200, "#9a8ab0", "#ffffff")
    end)
  end)
  for i = 0, 5 do
    fir(c, 20 + i * 26, 340 + (i % 3) * 8, 90, "#2e5a3a")
    fir(c, 630 - i * 26, 344 + (i % 2) * 10, 84, "#2e5a3a")
  end
  building(c, 6)
  boat(c, 470, 420, 24, "#7a4a2a", "#f4f0e0")
  canvasGrain(c, 65)
end

-- 7: the chapel in the village among trees.
P[7] = function(c)
  sky(c, "#5a9ae0", "#b8dcf6", "#fff8e0", {520, 100, 220, {1, 1, 0.85, 0.6}})
  clouds(c, 71, 40, 220, {1, 1, 1}, 0.8)
  hills(c, 72, 330, 90, "#96cc70", "#5a9a44", 220)
  house(c, 60, 360, 90, 60, "#f0e0c0", "#a04030")
  house(c, 510, 356, 80, 54, "#e8d8d8", "#8a3a2a")
  tree(c, 180, 350, 90, "#4a8a3a")
  tree(c, 470, 346, 70, "#3a7a30")
  building(c, 7)
  hills(c, 73, 450, 30, "#7ab858", "#4a8a3a", 120)
  for i = 0, 20 do
    flower(c, 20 + i * 30, 458 + (i % 3) * 8, 5, i % 2 == 0 and "#f8f0f0" or "#f8d040", "#f0a020")
  end
  canvasGrain(c, 74)
end

-- 8: the circus tent in the meadow, a balloon over it.
P[8] = function(c)
  sky(c, "#3a8ae0", "#9ad0f8", "#f8f0e0")
  clouds(c, 81, 40, 300, {1, 1, 1}, 0.9)
  hills(c, 82, 390, 80, "#86c46a", "#4a8a3a", 240)
  balloon(c, 500, 120, 62)
  tree(c, 60, 410, 90, "#3a7a30")
  tree(c, 580, 412, 90, "#4a8a3a")
  building(c, 8)
  canvasGrain(c, 83)
end

-- 9: the pyramid in the desert under the blazing sky.
P[9] = function(c)
  sky(c, "#e08a3a", "#f8c070", "#fff0c0", {220, 120, 300, {1, 0.95, 0.75, 0.8}})
  disc(c, 220, 120, 46, "#fff8d0", "#ffd080")
  hills(c, 91, 340, 90, "#e8b060", "#c08040", 260)
  hills(c, 92, 420, 70, "#f0c070", "#c8904a", 200)
  palms(c, {{100, 400}, {150, 420}})
  building(c, 9)
  canvasGrain(c, 93)
end

-- 10: the igloo in the snowy forest.
P[10] = function(c)
  sky(c, "#6a8ac0", "#c0d4ec", "#f0f4fa")
  clouds(c, 101, 20, 160, {1, 1, 1}, 0.8)
  mountains(c, 102, 260, 140, "#a0b0d0", "#ffffff")
  hills(c, 103, 330, 70, "#f4f8ff", "#d0dcee", 220)
  for i = 0, 12 do
    fir(c, 20 + i * 50, 300 + (i % 3) * 8, 80, "#2a5a4a")
  end
  hills(c, 104, 470, 60, "#ffffff", "#dce6f4", 160)
  snow(c, 105, 160)
  building(c, 10)
  canvasGrain(c, 106)
end

-- 11: the tree house in the green wood.
P[11] = function(c)
  sky(c, "#4a9ad8", "#a8d8f0", "#f0f8e0", {500, 80, 200, {1, 1, 0.85, 0.6}})
  clouds(c, 111, 30, 160, {1, 1, 1}, 0.8)
  hills(c, 112, 320, 80, "#6aa860", "#3a7a3a", 200)
  for i = 0, 7 do
    tree(c, 20 + i * 86, 340 + (i % 2) * 12, 120 + (i % 3) * 20, i % 2 == 0 and "#3a7a30" or "#4a8a3a")
  end
  hills(c, 113, 450, 40, "#5a9a48", "#3a7030", 140)
  building(c, 11)
  canvasGrain(c, 114)
end

-- 12: the red barn before the autumn orchard.
P[12] = function(c)
  sky(c, "#6a90c8", "#e0c8a0", "#f8e0b0", {150, 120, 250, {1, 0.9, 0.7, 0.6}})
  clouds(c, 121, 40, 200, {1, 0.95, 0.9}, 0.7)
  hills(c, 122, 310, 70, "#c89a50", "#9a7030", 220)
  local leaves = {"#e07a20", "#c84a20", "#e8b030", "#a04a1a"}
  for i = 0, 6 do
    local x = 30 + i * 96
    tree(c, x, 340, 100, leaves[i % 4 + 1], "#5a3a20")
    for k = 0, 3 do
      fruit(c, x - 25 + k * 17, 270 + (k % 2) * 20, 4, "#d02a20")
    end
  end
  hills(c, 123, 420, 60, "#b88a40", "#8a6028", 180)
  building(c, 12)
  canvasGrain(c, 124)
end

-- 13: the clock tower over the town's roofs.
P[13] = function(c)
  sky(c, "#4a8ad8", "#a8d4f4", "#fff8e8")
  clouds(c, 131, 20, 140, {1, 1, 1}, 0.8)
  local walls = {"#f0c890", "#e8a890", "#f4eed8", "#c8d8a8", "#e8d0e8", "#f8e0a0"}
  for i = 0, 5 do
    local x = i < 3 and -20 + i * 74 or 422 + (i - 3) * 74
    house(c, x, 392, 68, 110 + (i % 2) * 30, walls[i + 1], i % 2 == 0 and "#a04030" or "#7a3a2a")
  end
  -- Cobbles.
  c:new_path()
  c:rect(0, 392, W, 88)
  c:fill(linear(0, 392, 0, H, {"#b8a890", "#8a7a68"}))
  for row = 0, 5 do
    for col = 0, 20 do
      c:new_path()
      c:rounded_rect(col * 34 + (row % 2) * 17 - 10, 398 + row * 14, 30, 11, 5)
      c:fill({0.45, 0.38, 0.3, 0.35})
    end
  end
  building(c, 13)
  canvasGrain(c, 132)
end

-- 14: the onion palace on the shore at sunset.
P[14] = function(c)
  sky(c, "#2a1a4a", "#e0603a", "#ffd070", {320, 290, 330, {1, 0.7, 0.3, 0.9}})
  clouds(c, 141, 60, 240, {1, 0.6, 0.5}, 0.6)
  disc(c, 470, 290, 50, "#fff0b0", "#ff9040")
  water(c, 142, 300, "#c06040", "#2a1a3a", {1, 0.8, 0.4, 0.4})
  glitter(c, 470, 300, 140, {1, 0.8, 0.4})
  -- The shore the palace stands on.
  c:new_path()
  c:move_to(60, H)
  c:curve_to(120, 380, 180, 356, 320, 352)
  c:curve_to(460, 356, 520, 380, 580, H)
  c:close_path()
  c:fill(linear(0, 350, 0, H, {"#c89a60", "#6a4a30"}))
  palms(c, {{140, 440}, {520, 446}})
  building(c, 14)
  canvasGrain(c, 143)
end

-- 15: the factory by the river under a hazy sky.
P[15] = function(c)
  sky(c, "#7a8aa0", "#d8b890", "#f0d8b0", {520, 140, 220, {1, 0.85, 0.6, 0.6}})
  clouds(c, 151, 40, 220, {0.9, 0.88, 0.85}, 0.8)
  hills(c, 152, 280, 60, "#8a9a80", "#6a7a60", 200)
  hills(c, 153, 330, 30, "#7a9a60", "#5a7a40", 120)
  building(c, 15)
  water(c, 154, 360, "#6a90a8", "#2a4a6a")
  tree(c, 60, 350, 80, "#4a7a3a")
  tree(c, 590, 350, 90, "#3a6a30")
  canvasGrain(c, 155)
end

-- 16: the temple on the hill above the harbour at noon.
P[16] = function(c)
  sky(c, "#2a7ad8", "#8ac8f0", "#e8f6ff", {540, 60, 200, {1, 1, 0.9, 0.8}})
  disc(c, 540, 60, 26, "#fffbe8", "#fff4b0")
  clouds(c, 161, 60, 200, {1, 1, 1}, 0.7)
  -- The hill under the temple, falling to the quay.
  c:new_path()
  c:move_to(0, 330)
  c:curve_to(140, 300, 220, 296, 320, 298)
  c:curve_to(420, 296, 500, 300, 640, 330)
  c:line_to(640, 360)
  c:line_to(0, 360)
  c:close_path()
  c:fill(linear(0, 296, 0, 360, {"#a8c070", "#6a8a4a"}))
  for i, x in ipairs({40, 90, 560, 610}) do
    tree(c, x, 330 - (i % 2) * 6, 50, "#5a7a3a")
  end
  c:new_path()
  c:rect(0, 356, W, 12)
  c:fill("#a89880")
  water(c, 162, 368, "#2a8ab0", "#0a3a6a")
  building(c, 16)
  boat(c, 150, 430, 40, "#8a3020", "#f8f4e8")
  boat(c, 500, 450, 50, "#2a3a6a", "#f0d890")
  canvasGrain(c, 163)
end

-- 17: the glass tower over the town at night.
P[17] = function(c)
  sky(c, "#050818", "#1a2a5a", "#4a4a8a")
  stars(c, 171, 160, 260)
  disc(c, 520, 80, 30, "#f8f4e0", "#a0b0ff")
  c:new_path()
  c:circle(532, 73, 27)
  c:fill("#10183a")
  hills(c, 172, 350, 70, "#1a2040", "#0a0c1a", 180)
  local walls = {"#4a4a6a", "#3a3a5a", "#5a4a6a"}
  for i = 0, 8 do
    if i < 3 or i > 5 then
      house(c, -10 + i * 74, 420 - (i % 2) * 10, 60, 60 + (i % 3) * 18, walls[i % 3 + 1], "#2a2030", true)
    end
  end
  building(c, 17)
  hills(c, 173, 480, 40, "#14182a", "#05060c", 140)
  canvasGrain(c, 174)
end

-- 18: the ferris wheel at the evening fair.
P[18] = function(c)
  sky(c, "#1a1a4a", "#a05a8a", "#f8b070", {320, 330, 300, {1, 0.7, 0.5, 0.7}})
  stars(c, 181, 60, 160)
  clouds(c, 182, 80, 240, {1, 0.7, 0.7}, 0.5)
  hills(c, 183, 380, 40, "#3a3050", "#1a1428", 180)
  c:new_path()
  c:rect(0, 414, W, 66)
  c:fill(linear(0, 414, 0, H, {"#6a5a5a", "#3a2a2a"}))
  stall(c, 10, 380, "#e83a2a", 0)
  stall(c, 510, 380, "#3a6ae8", 1)
  building(c, 18)
  canvasGrain(c, 184)
end

-- 19: the rocket on its pad under the night sky.
P[19] = function(c)
  sky(c, "#020414", "#0a1a3a", "#2a2a5a")
  stars(c, 191, 240, 420)
  milkyWay(c, 192, 0.45)
  disc(c, 110, 90, 26, "#f0f0f8", "#a0b0ff")
  hills(c, 193, 420, 60, "#2a2a3a", "#0a0a14", 240)
  -- Searchlights on the rocket.
  c:layer({opacity = 0.25}, function()
    for _, x in ipairs({120, 520}) do
      c:new_path()
      c:polygon{x, H, 320 - 30, 60, 320 + 30, 60}
      c:fill(linear(0, H, 0, 60, {{1, 1, 0.9, 0.8}, {1, 1, 0.9, 0}}))
    end
  end)
  building(c, 19)
  canvasGrain(c, 194)
end

-- 20: the crystal palace under the festival fireworks.
P[20] = function(c)
  sky(c, "#060a24", "#1a1a50", "#4a2a6a")
  stars(c, 201, 100, 300)
  fireworks(c, {{110, 110, 70, "#ff6a4a"}, {520, 90, 90, "#6ad0ff"}, {320, 50, 40, "#ffe060"},
                {580, 230, 50, "#c070ff"}, {70, 250, 44, "#80ff90"}})
  hills(c, 202, 420, 40, "#1a1a30", "#0a0a14", 160)
  water(c, 203, 426, "#2a2a5a", "#0a0a20", {1, 0.85, 0.5, 0.4})
  building(c, 20)
  canvasGrain(c, 204)
end

local paintings = {}
paintings.count = 20

-- Paints picture n (1 to 20) over the canvas c (640 by 480).
function paintings.draw(c, n)
  local paint = P[n]
  if not paint then
    error("there is no picture " .. tostring(n))
  end
  paint(c)
end

-- Building n alone, over nothing, where it stands in picture n: what of that picture is the
-- building of its puzzle.
function paintings.building(n)
  if not PLACES[n] then
    error("there is no picture " .. tostring(n))
  end
  local c = canvas(W, H)
  building(c, n)
  return c
end

return paintings
