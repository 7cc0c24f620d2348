-- The twenty pictures of the picture puzzles, one for each building of the world map: views of
-- the game's world (coasts, hills, towns, nights) and a few still lifes, painted in the menu's
-- manner: soft gradients, light from the top left, noise for texture. paintings.draw(c, n) paints
-- picture n (1 to 20) over the whole of a 640 by 480 canvas; the same n always gives the same
-- picture. The drawing bricks (sky, hills, water, houses, trees...) come first.
local colour = include "colour.lua"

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

-- A round tower with a cone roof, its foot centred at (x, y).
local function tower(c, x, y, w, h, wall, roof)
  c:new_path()
  c:rect(x - w / 2, y - h, w, h)
  c:fill(linear(x - w / 2, 0, x + w / 2, 0, {colour.lighten(colour.hex(wall), 0.25), wall, colour.darken(colour.hex(wall), 0.7)}))
  c:new_path()
  c:polygon{x - w * 0.62, y - h, x, y - h - w * 1.3, x + w * 0.62, y - h}
  c:fill(linear(x - w / 2, 0, x + w / 2, 0, {colour.lighten(colour.hex(roof), 0.25), roof}))
  c:new_path()
  c:rounded_rect(x - w * 0.12, y - h * 0.8, w * 0.24, w * 0.4, w * 0.1)
  c:fill("#2a3050")
end

-- Crenellated wall between x0 and x1, its top at y, down to y + h.
local function battlement(c, x0, x1, y, h, wall)
  c:new_path()
  c:rect(x0, y, x1 - x0, h)
  local step = 16
  for x = x0, x1 - step, step * 2 do
    c:rect(x, y - 10, step, 10)
  end
  c:fill(linear(0, y - 10, 0, y + h, {colour.lighten(colour.hex(wall), 0.2), wall}))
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

-- A windmill, its foot centred at (x, y), sails turned by `turn`.
local function windmill(c, x, y, s, turn)
  c:new_path()
  c:polygon{x - s * 0.3, y, x - s * 0.18, y - s, x + s * 0.18, y - s, x + s * 0.3, y}
  c:fill(linear(x - s * 0.3, 0, x + s * 0.3, 0, {"#f4e8d0", "#c8b490"}))
  c:new_path()
  c:polygon{x - s * 0.24, y - s, x, y - s * 1.3, x + s * 0.24, y - s}
  c:fill("#9a3a2a")
  local hx, hy = x, y - s * 1.02
  for k = 0, 3 do
    local a = turn + k * math.pi / 2
    c:save(function()
      c:translate(hx, hy)
      c:rotate(a)
      c:new_path()
      c:rect(0, -s * 0.07, s * 0.85, s * 0.14)
      c:fill("#f8f0e0")
      c:new_path()
      c:rect(0, -1.5, s * 0.9, 3)
      c:fill("#6a4a2a")
    end)
  end
  c:new_path()
  c:circle(hx, hy, s * 0.06)
  c:fill("#3a2a1a")
end

-- A warm texture of brush strokes over everything, so the picture reads as painted.
local function canvasGrain(c, seed)
  c:layer({opacity = 0.12, blend = "overlay"}, function()
    c:noise{seed = seed, scale_x = 3, scale_y = 14, octaves = 2, low = 0.2, high = 0.8,
            from = "#000000", to = "#ffffff"}
  end)
  c:paint(radial(W / 2, H / 2, H * 0.5, W / 2, H / 2, W * 0.72, {{0, {0, 0, 0, 0}}, {1, {0.05, 0.02, 0.1, 0.35}}}))
end

-- A table top for the still lifes, with a wall behind.
local function tableScene(c, wallTop, wallBottom, cloth, y)
  c:paint(linear(0, 0, 0, y, {wallTop, wallBottom}))
  c:new_path()
  c:rect(0, y, W, H - y)
  c:fill(linear(0, y, 0, H, {colour.lighten(colour.hex(cloth), 0.2), cloth}))
  c:new_path()
  c:rect(0, y - 2, W, 6)
  c:fill({0, 0, 0, 0.2})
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

-- A vase with a body of radius r standing on (x, y).
local function vase(c, x, y, r, glaze)
  c:layer({shadow = {dx = r * 0.25, dy = r * 0.1, blur = r * 0.3, colour = "#201010", strength = 0.45}}, function()
    c:new_path()
    c:move_to(x - r * 0.35, y)
    c:curve_to(x - r * 1.2, y - r * 0.4, x - r * 1.1, y - r * 1.5, x - r * 0.3, y - r * 1.9)
    c:line_to(x - r * 0.35, y - r * 2.4)
    c:line_to(x + r * 0.35, y - r * 2.4)
    c:line_to(x + r * 0.3, y - r * 1.9)
    c:curve_to(x + r * 1.1, y - r * 1.5, x + r * 1.2, y - r * 0.4, x + r * 0.35, y)
    c:close_path()
    c:fill(linear(x - r, 0, x + r, 0, {colour.lighten(colour.hex(glaze), 0.45), glaze, colour.darken(colour.hex(glaze), 0.5)}))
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

-- The pictures -------------------------------------------------------------------------------

-- 1: the lighthouse on the cliff at dusk.
P[1] = function(c)
  sky(c, "#1c2a5a", "#c86a6a", "#ffd49a", {470, 300, 260, {1, 0.8, 0.5, 0.8}})
  clouds(c, 11, 80, 260, {1, 0.75, 0.7}, 0.7)
  disc(c, 470, 300, 34, "#ffe6a0", "#ffb060")
  water(c, 12, 320, "#6a5a8a", "#1a2444", {1, 0.85, 0.6, 0.35})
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
  -- The lighthouse: striped tower, gallery, lamp and its beam.
  local x, y = 150, 268
  c:layer({opacity = 0.35}, function()
    c:new_path()
    c:polygon{x, y - 170, 640, y - 260, 640, y - 120}
    c:fill(linear(x, 0, 640, 0, {{1, 0.95, 0.7, 0.9}, {1, 0.95, 0.7, 0}}))
  end)
  for i = 0, 5 do
    c:new_path()
    local t0, t1 = i / 6, (i + 1) / 6
    local w0, w1 = 28 - 10 * t0, 28 - 10 * t1
    c:polygon{x - w0, y - t0 * 150, x + w0, y - t0 * 150, x + w1, y - t1 * 150, x - w1, y - t1 * 150}
    c:fill(i % 2 == 0 and "#f4f0ea" or "#c8302a")
  end
  c:new_path()
  c:rect(x - 24, y - 154, 48, 6)
  c:fill("#2a2a2a")
  disc(c, x, y - 166, 11, "#fff6c0", "#ffe080")
  c:new_path()
  c:polygon{x - 20, y - 176, x, y - 200, x + 20, y - 176}
  c:fill("#2a2a2a")
  house(c, 190, 270, 50, 34, "#e8dcc8", "#7a3a2a", true)
  canvasGrain(c, 14)
end

-- 2: a windmill among golden fields.
P[2] = function(c)
  sky(c, "#3a86d8", "#9cd0f4", "#fff2d0", {120, 80, 220, {1, 1, 0.85, 0.7}})
  disc(c, 120, 80, 30, "#fff8d8", "#fff0a0")
  clouds(c, 21, 40, 200, {1, 1, 1}, 0.9)
  hills(c, 22, 300, 60, "#7ab868", "#5a9a50", 240)
  hills(c, 23, 360, 50, "#e8c860", "#c89a30", 180)
  -- Furrows.
  for i = 0, 12 do
    c:new_path()
    c:move_to(-40 + i * 60, H)
    c:line_to(320 + (i - 6) * 12, 330)
    c:stroke({0.6, 0.45, 0.15, 0.35}, 3)
  end
  windmill(c, 420, 330, 130, 0.3)
  tree(c, 120, 330, 80, "#4a8a3a")
  tree(c, 560, 320, 60, "#3a7a34")
  hills(c, 24, 470, 40, "#c8a040", "#8a6a20", 120)
  canvasGrain(c, 25)
end

-- 3: the castle on the green hill.
P[3] = function(c)
  sky(c, "#4a7ad0", "#a8cdf0", "#f0f4e8")
  clouds(c, 31, 30, 220, {1, 1, 1}, 0.85)
  mountains(c, 32, 300, 160, "#8aa0c8", "#f4f8ff")
  hills(c, 33, 360, 120, "#86c46a", "#4a8a3a", 260)
  local x = 320
  battlement(c, 220, 420, 210, 90, "#b8b0a0")
  tower(c, 220, 300, 56, 130, "#c0b8a8", "#3a4a8a")
  tower(c, 420, 300, 56, 130, "#c0b8a8", "#3a4a8a")
  tower(c, x, 230, 70, 150, "#ccc4b4", "#8a2a2a")
  c:new_path()
  c:rounded_rect(x - 22, 250, 44, 50, 20)
  c:fill("#3a2a20")
  -- A pennant.
  c:new_path()
  c:rect(x - 1.5, 60, 3, 30)
  c:fill("#3a2a20")
  c:new_path()
  c:polygon{x + 1.5, 60, x + 34, 68, x + 1.5, 76}
  c:fill("#f0c020")
  -- The road.
  c:new_path()
  c:move_to(300, 300)
  c:curve_to(260, 360, 380, 400, 300, H)
  c:line_to(360, H)
  c:curve_to(430, 400, 310, 360, 340, 300)
  c:fill("#d8c090")
  for i = 0, 6 do
    fir(c, 30 + i * 30, 420 + (i % 2) * 16, 70, "#2e6a30")
    fir(c, 620 - i * 28, 424 + (i % 2) * 14, 64, "#2e6a30")
  end
  canvasGrain(c, 34)
end

-- 4: the harbour with boats at noon.
P[4] = function(c)
  sky(c, "#2a7ad8", "#8ac8f0", "#e8f6ff", {540, 60, 200, {1, 1, 0.9, 0.8}})
  disc(c, 540, 60, 26, "#fffbe8", "#fff4b0")
  clouds(c, 41, 60, 200, {1, 1, 1}, 0.7)
  hills(c, 42, 230, 50, "#6aa070", "#3a7050", 160)
  -- Houses along the quay.
  local walls = {"#f0d8b0", "#e8b8a0", "#f4eed8", "#d8e0f0", "#f0c890", "#e8d0e0"}
  for i = 0, 7 do
    house(c, 10 + i * 80, 270 - (i % 3) * 6, 64, 54 + (i % 2) * 14, walls[i % #walls + 1],
          i % 2 == 0 and "#b04a30" or "#8a3a2a")
  end
  c:new_path()
  c:rect(0, 270, W, 16)
  c:fill("#a89880")
  water(c, 43, 286, "#2a8ab0", "#0a3a6a")
  boat(c, 140, 360, 44, "#8a3020", "#f8f4e8")
  boat(c, 330, 410, 60, "#2a3a6a", "#f0d890")
  boat(c, 520, 350, 36, "#3a6a3a", "#f8e8e0")
  canvasGrain(c, 44)
end

-- 5: still life, a bowl of fruit.
P[5] = function(c)
  tableScene(c, "#5a3a28", "#a8704a", "#6a2a30", 300)
  c:paint(radial(120, 60, 0, 120, 60, 460, {{0, {1, 0.9, 0.7, 0.45}}, {1, {1, 0.9, 0.7, 0}}}))
  -- The bowl.
  c:layer({shadow = {dx = 18, dy = 10, blur = 16, colour = "#1a0a08", strength = 0.5}}, function()
    c:new_path()
    c:move_to(180, 330)
    c:curve_to(200, 420, 440, 420, 460, 330)
    c:close_path()
    c:fill(linear(180, 0, 460, 0, {"#f4f4f0", "#c8ccd8", "#8890a0"}))
  end)
  fruit(c, 250, 310, 44, "#e02a20")
  fruit(c, 330, 300, 48, "#f0a020")
  fruit(c, 400, 312, 40, "#8ac030")
  fruit(c, 290, 270, 36, "#d03050")
  fruit(c, 370, 262, 34, "#f0d040")
  -- Grapes hanging over the rim.
  for i = 0, 6 do
    fruit(c, 440 + (i % 3) * 14, 330 + math.floor(i / 3) * 14, 9, "#6a2a8a")
  end
  fruit(c, 540, 390, 30, "#f08a20")
  canvasGrain(c, 54)
end

-- 6: the mountain lake.
P[6] = function(c)
  sky(c, "#2a5ab0", "#7ab0e8", "#dcecf8")
  clouds(c, 61, 30, 180, {1, 1, 1}, 0.7)
  mountains(c, 62, 290, 210, "#6a7aa0", "#ffffff")
  hills(c, 63, 300, 40, "#3a6a4a", "#2a5a3a", 90)
  water(c, 64, 300, "#4a8ac0", "#1a3a6a")
  -- The mountains mirrored faintly in the lake.
  c:layer({opacity = 0.25}, function()
    c:save(function()
      c:translate(0, 600)
      c:scale(1, -1)
      mountains(c, 62, 300, 210, "#6a7aa0", "#ffffff")
    end)
  end)
  for i = 0, 9 do
    fir(c, 10 + i * 24, 340 + (i % 3) * 10, 90, "#1e4a2a")
  end
  for i = 0, 6 do
    fir(c, 640 - i * 26, 360 + (i % 2) * 12, 80, "#1e4a2a")
  end
  boat(c, 360, 380, 24, "#7a4a2a", "#f4f0e0")
  canvasGrain(c, 65)
end

-- 7: the village church among trees.
P[7] = function(c)
  sky(c, "#5a9ae0", "#b8dcf6", "#fff8e0", {520, 100, 220, {1, 1, 0.85, 0.6}})
  clouds(c, 71, 40, 220, {1, 1, 1}, 0.8)
  hills(c, 72, 330, 90, "#96cc70", "#5a9a44", 220)
  -- Church: nave and steeple.
  local x = 300
  c:new_path()
  c:rect(x, 250, 150, 90)
  c:fill(linear(x, 250, x + 150, 340, {"#f4ece0", "#d0c4b0"}))
  c:new_path()
  c:polygon{x - 8, 250, x + 75, 200, x + 158, 250}
  c:fill("#7a4a3a")
  c:new_path()
  c:rect(x - 40, 170, 50, 170)
  c:fill(linear(x - 40, 0, x + 10, 0, {"#fff8ec", "#d8ccb8"}))
  c:new_path()
  c:polygon{x - 46, 170, x - 15, 80, x + 16, 170}
  c:fill("#5a6a8a")
  c:new_path()
  c:circle(x - 15, 200, 12)
  c:fill("#f0e0a0")
  for i = 0, 3 do
    c:new_path()
    c:rounded_rect(x + 16 + i * 34, 272, 14, 30, 7)
    c:fill("#4a6aa0")
  end
  house(c, 80, 350, 90, 60, "#f0e0c0", "#a04030")
  house(c, 500, 350, 80, 54, "#e8d8d8", "#8a3a2a")
  tree(c, 230, 350, 90, "#4a8a3a")
  tree(c, 480, 340, 70, "#3a7a30")
  tree(c, 40, 360, 80, "#3a7a30")
  hills(c, 73, 440, 30, "#7ab858", "#4a8a3a", 120)
  for i = 0, 20 do
    flower(c, 20 + i * 30, 455 + (i % 3) * 8, 5, i % 2 == 0 and "#f8f0f0" or "#f8d040", "#f0a020")
  end
  canvasGrain(c, 74)
end

-- 8: the stone bridge over the river.
P[8] = function(c)
  sky(c, "#3a7ad0", "#9ac8ee", "#f0f0e0")
  clouds(c, 81, 40, 200, {1, 1, 1}, 0.8)
  hills(c, 82, 250, 60, "#7aa070", "#5a8a50", 200)
  water(c, 83, 290, "#4a90b0", "#1a4a6a")
  -- Banks.
  hills(c, 84, 320, 30, "#6aa050", "#3a7030", 90)
  c:new_path()
  c:rect(0, 330, W, 10)
  -- The bridge: a deck over three arches.
  c:new_path()
  c:rect(60, 230, 520, 90)
  for i = 0, 2 do
    c:move_to(110 + i * 160 + 130, 320)
    c:arc(110 + i * 160 + 65, 320, 65, 0, -math.pi)
    c:close_path()
  end
  c:fill(linear(0, 230, 0, 320, {"#d8c8a8", "#9a8a70"}))
  -- Drop the arches' insides back to water.
  for i = 0, 2 do
    c:new_path()
    c:arc(110 + i * 160 + 65, 322, 60, math.pi, 2 * math.pi)
    c:close_path()
    c:fill(linear(0, 262, 0, 322, {"#2a4a5a", "#4a90b0"}))
  end
  c:new_path()
  c:rect(52, 220, 536, 12)
  c:fill("#b8a888")
  water(c, 85, 340, "#3a80a0", "#12385a")
  tree(c, 30, 300, 90, "#3a7a30")
  tree(c, 610, 300, 100, "#3a7a30")
  canvasGrain(c, 86)
end

-- 9: the little town under the moon.
P[9] = function(c)
  sky(c, "#050818", "#1a2a5a", "#4a4a8a")
  stars(c, 91, 160, 260)
  disc(c, 500, 90, 36, "#f8f4e0", "#a0b0ff")
  c:new_path()
  c:circle(514, 82, 32)
  c:fill("#10183a")
  hills(c, 92, 330, 80, "#1a2040", "#0a0c1a", 180)
  local walls = {"#4a4a6a", "#3a3a5a", "#5a4a6a"}
  for i = 0, 8 do
    house(c, -10 + i * 74, 380 - (i % 2) * 10, 60, 60 + (i % 3) * 18, walls[i % 3 + 1], "#2a2030", true)
  end
  tower(c, 330, 330, 40, 120, "#4a4a6a", "#2a2030")
  hills(c, 93, 470, 60, "#14182a", "#05060c", 140)
  canvasGrain(c, 94)
end

-- 10: still life, a vase of flowers.
P[10] = function(c)
  tableScene(c, "#2a4a5a", "#6a8a8a", "#c8b080", 330)
  c:paint(radial(500, 50, 0, 500, 50, 480, {{0, {1, 1, 0.9, 0.4}}, {1, {1, 1, 0.9, 0}}}))
  -- Stems.
  local heads = {{260, 120}, {320, 90}, {380, 120}, {230, 180}, {410, 175}, {300, 160}, {350, 150}}
  for _, h in ipairs(heads) do
    c:new_path()
    c:move_to(320, 260)
    c:curve_to(320, 220, h[1], h[2] + 60, h[1], h[2])
    c:stroke("#3a7a30", 4)
  end
  local petals = {"#f04060", "#f8d040", "#f8f8f8", "#a050e0", "#f08030", "#f06090", "#f8e070"}
  for i, h in ipairs(heads) do
    flower(c, h[1], h[2], 24, petals[i], "#8a4a10")
  end
  vase(c, 320, 380, 60, "#2a6ac0")
  fruit(c, 470, 360, 26, "#e02a20")
  fruit(c, 160, 370, 22, "#f0c020")
  canvasGrain(c, 104)
end

-- 11: the desert observatory under the blazing sky.
P[11] = function(c)
  sky(c, "#e08a3a", "#f8c070", "#fff0c0", {320, 140, 320, {1, 0.95, 0.75, 0.8}})
  disc(c, 320, 140, 50, "#fff8d0", "#ffd080")
  hills(c, 111, 340, 90, "#e8b060", "#c08040", 260)
  hills(c, 112, 420, 70, "#f0c070", "#c8904a", 200)
  -- The observatory: a drum with a dome and its slit.
  local x, y = 430, 330
  c:new_path()
  c:rect(x - 70, y - 70, 140, 70)
  c:fill(linear(x - 70, 0, x + 70, 0, {"#fff0d8", "#d8b890"}))
  c:new_path()
  c:arc(x, y - 70, 74, math.pi, 2 * math.pi)
  c:close_path()
  c:fill(radial(x - 30, y - 120, 5, x, y - 70, 90, {"#ffffff", "#c8ccd8", "#8a90a0"}))
  c:new_path()
  c:rect(x - 9, y - 140, 18, 66)
  c:fill("#2a2a3a")
  -- Palms.
  for _, p in ipairs({{120, 380}, {170, 400}}) do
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
  canvasGrain(c, 113)
end

-- 12: the cabin in the snowy forest.
P[12] = function(c)
  sky(c, "#6a8ac0", "#c0d4ec", "#f0f4fa")
  clouds(c, 121, 20, 160, {1, 1, 1}, 0.8)
  mountains(c, 122, 260, 140, "#a0b0d0", "#ffffff")
  hills(c, 123, 330, 70, "#f4f8ff", "#d0dcee", 220)
  for i = 0, 12 do
    fir(c, 20 + i * 50, 300 + (i % 3) * 8, 80, "#2a5a4a")
  end
  house(c, 250, 380, 140, 80, "#8a5a3a", "#f4f8ff", true)
  c:new_path()
  c:rect(340, 250, 20, 40)
  c:fill("#5a3a2a")
  -- Smoke.
  c:layer({opacity = 0.5}, function()
    for k = 0, 4 do
      c:new_path()
      c:circle(352 + k * 12, 240 - k * 22, 10 + k * 4)
      c:fill("#e8ecf4")
    end
  end)
  hills(c, 124, 460, 60, "#ffffff", "#dce6f4", 160)
  math.randomseed(125)
  for i = 1, 160 do
    c:new_path()
    c:circle(math.random() * W, math.random() * H, 1 + math.random() * 2)
    c:fill({1, 1, 1, 0.8})
  end
  canvasGrain(c, 126)
end

-- 13: the balloon over the tower.
P[13] = function(c)
  sky(c, "#3a8ae0", "#9ad0f8", "#f8f0e0")
  clouds(c, 131, 40, 300, {1, 1, 1}, 0.9)
  hills(c, 132, 380, 80, "#86c46a", "#4a8a3a", 240)
  tower(c, 170, 400, 70, 200, "#e0c8a0", "#3a5ab0")
  -- The balloon: striped envelope, ropes, basket.
  local x, y, r = 420, 150, 80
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
  c:fill(radial(x - 30, y - 40, 5, x, y, r, {{0, {1, 1, 1, 0.45}}, {0.6, {1, 1, 1, 0}}, {1, {0, 0, 0, 0.3}}}))
  c:new_path()
  c:move_to(x - 50, y + 62)
  c:line_to(x - 18, y + 130)
  c:move_to(x + 50, y + 62)
  c:line_to(x + 18, y + 130)
  c:stroke("#4a3a2a", 2)
  c:new_path()
  c:rect(x - 20, y + 130, 40, 28)
  c:fill("#8a5a2a")
  tree(c, 330, 400, 80, "#3a7a30")
  tree(c, 560, 410, 90, "#4a8a3a")
  canvasGrain(c, 133)
end

-- 14: the autumn orchard.
P[14] = function(c)
  sky(c, "#6a90c8", "#e0c8a0", "#f8e0b0", {150, 120, 250, {1, 0.9, 0.7, 0.6}})
  clouds(c, 141, 40, 200, {1, 0.95, 0.9}, 0.7)
  hills(c, 142, 310, 70, "#c89a50", "#9a7030", 220)
  hills(c, 143, 380, 50, "#b88a40", "#8a6028", 180)
  local leaves = {"#e07a20", "#c84a20", "#e8b030", "#a04a1a"}
  for row = 0, 2 do
    for i = 0, 5 do
      local x = 50 + i * 110 + row * 30
      local y = 330 + row * 60
      local s = 90 + row * 30
      tree(c, x, y, s, leaves[(i + row) % 4 + 1], "#5a3a20")
      for k = 0, 3 do
        fruit(c, x - s * 0.25 + k * s * 0.17, y - s * 0.7 + (k % 2) * s * 0.2, s * 0.04, "#d02a20")
      end
    end
  end
  canvasGrain(c, 144)
end

-- 15: the tall ship at sunset.
P[15] = function(c)
  sky(c, "#2a1a4a", "#e0603a", "#ffd070", {320, 300, 330, {1, 0.7, 0.3, 0.9}})
  clouds(c, 151, 60, 260, {1, 0.6, 0.5}, 0.6)
  disc(c, 320, 300, 60, "#fff0b0", "#ff9040")
  water(c, 152, 300, "#c06040", "#2a1a3a", {1, 0.8, 0.4, 0.4})
  glitter(c, 320, 300, 160, {1, 0.8, 0.4})
  -- The ship in silhouette.
  local x, y = 240, 360
  c:new_path()
  c:polygon{x - 130, y - 30, x + 140, y - 40, x + 100, y, x - 100, y}
  c:fill("#1a0e14")
  for _, m in ipairs({{-60, 170}, {20, 210}, {90, 160}}) do
    c:new_path()
    c:rect(x + m[1] - 2, y - 30 - m[2], 4, m[2])
    c:fill("#1a0e14")
    for k = 0, 2 do
      c:new_path()
      local top = y - 30 - m[2] + 10 + k * m[2] / 3.3
      c:polygon{x + m[1] - 38 + k * 4, top, x + m[1] + 38 - k * 4, top, x + m[1] + 34, top + m[2] / 4,
                x + m[1] - 34, top + m[2] / 4}
      c:fill({0.15, 0.08, 0.1, 0.92})
    end
  end
  canvasGrain(c, 153)
end

-- 16: the hill observatory under the starry sky.
P[16] = function(c)
  sky(c, "#020414", "#10204a", "#2a3a6a")
  stars(c, 161, 260, 380)
  -- The milky way.
  c:layer({opacity = 0.45}, function()
    c:save(function()
      c:translate(320, 200)
      c:rotate(-0.5)
      c:new_path()
      c:ellipse(0, 0, 420, 50)
      c:clip()
      c:noise{seed = 162, scale_x = 60, scale_y = 20, octaves = 4, low = 0.3, high = 0.8,
              from = {0.7, 0.7, 1, 0}, to = {0.9, 0.85, 1, 0.9}}
    end)
  end)
  hills(c, 163, 400, 110, "#141a34", "#05060e", 220)
  local x, y = 330, 320
  c:new_path()
  c:rect(x - 50, y - 40, 100, 60)
  c:fill("#3a3a52")
  c:new_path()
  c:arc(x, y - 40, 54, math.pi, 2 * math.pi)
  c:close_path()
  c:fill(radial(x - 20, y - 80, 4, x, y - 40, 60, {"#a0a8c8", "#4a5070"}))
  c:save(function()
    c:translate(x, y - 70)
    c:rotate(-0.7)
    c:new_path()
    c:rect(0, -7, 70, 14)
    c:fill("#8a90b0")
  end)
  c:new_path()
  c:rect(x - 8, y - 10, 16, 30)
  c:fill("#ffd870")
  canvasGrain(c, 164)
end

-- 17: still life, the teapot and cups.
P[17] = function(c)
  tableScene(c, "#6a4a6a", "#c89aa0", "#e8e0d0", 310)
  c:paint(radial(100, 40, 0, 100, 40, 460, {{0, {1, 1, 0.9, 0.45}}, {1, {1, 1, 0.9, 0}}}))
  local x, y = 300, 380
  c:layer({shadow = {dx = 16, dy = 8, blur = 14, colour = "#201018", strength = 0.5}}, function()
    -- Spout and handle.
    c:new_path()
    c:move_to(x - 80, y - 70)
    c:curve_to(x - 130, y - 90, x - 140, y - 140, x - 150, y - 150)
    c:stroke("#2a8a7a", 16)
    c:new_path()
    c:arc(x + 95, y - 80, 38, -1.3, 1.3)
    c:stroke("#2a8a7a", 13)
    -- Body and lid.
    c:new_path()
    c:ellipse(x, y - 75, 100, 78)
    c:fill(radial(x - 40, y - 120, 10, x, y - 75, 120, {"#a0f0e0", "#2a9a8a", "#0a4a44"}))
    c:new_path()
    c:ellipse(x, y - 150, 44, 12)
    c:fill("#1a7a6a")
    c:new_path()
    c:circle(x, y - 166, 10)
    c:fill("#f0d060")
  end)
  for _, cup in ipairs({{470, 400}, {540, 380}}) do
    c:layer({shadow = {dx = 10, dy = 6, blur = 10, colour = "#201018", strength = 0.45}}, function()
      c:new_path()
      c:ellipse(cup[1], cup[2] + 4, 46, 10)
      c:fill("#f4f0ec")
      c:new_path()
      c:move_to(cup[1] - 30, cup[2] - 46)
      c:curve_to(cup[1] - 30, cup[2], cup[1] + 30, cup[2], cup[1] + 30, cup[2] - 46)
      c:close_path()
      c:fill(linear(cup[1] - 30, 0, cup[1] + 30, 0, {"#ffffff", "#d8d0e0"}))
      c:new_path()
      c:ellipse(cup[1], cup[2] - 46, 30, 7)
      c:fill("#7a4a2a")
    end)
  end
  fruit(c, 130, 400, 22, "#f0d040")
  fruit(c, 170, 410, 18, "#f0a020")
  canvasGrain(c, 174)
end

-- 18: the waterfall in the cliffs.
P[18] = function(c)
  sky(c, "#3a8ad0", "#a0d4f4", "#e8f8ff")
  clouds(c, 181, 20, 150, {1, 1, 1}, 0.8)
  -- Cliffs on both sides.
  c:new_path()
  c:polygon{0, 80, 250, 120, 270, 480, 0, 480}
  c:fill(linear(0, 0, 270, 0, {"#8a7a6a", "#5a4a40"}))
  c:new_path()
  c:polygon{640, 60, 380, 120, 360, 480, 640, 480}
  c:fill(linear(360, 0, 640, 0, {"#6a5a4a", "#8a7a6a"}))
  -- The fall.
  c:new_path()
  c:rect(250, 120, 130, 280)
  c:fill(linear(0, 120, 0, 400, {"#d8f0ff", "#8ac8f0"}))
  math.randomseed(182)
  for i = 1, 40 do
    local x = 254 + math.random() * 122
    c:new_path()
    c:move_to(x, 120 + math.random() * 40)
    c:line_to(x + math.random() * 4 - 2, 380 + math.random() * 20)
    c:stroke({1, 1, 1, 0.5}, 1.5)
  end
  water(c, 183, 400, "#5aa0d0", "#1a5a8a")
  c:layer({opacity = 0.8, blur = 8}, function()
    c:new_path()
    c:ellipse(315, 400, 110, 24)
    c:fill("#ffffff")
  end)
  for i = 0, 5 do
    tree(c, 20 + i * 40, 110 + i * 4, 60, "#3a8a3a")
    tree(c, 620 - i * 40, 96 + i * 5, 60, "#3a8a3a")
  end
  canvasGrain(c, 184)
end

-- 19: the market street.
P[19] = function(c)
  sky(c, "#4a8ad8", "#a8d4f4", "#fff8e8")
  clouds(c, 191, 20, 140, {1, 1, 1}, 0.8)
  local walls = {"#f0c890", "#e8a890", "#f4eed8", "#c8d8a8", "#e8d0e8", "#f8e0a0"}
  for i = 0, 5 do
    house(c, -20 + i * 112, 360, 104, 150 + (i % 2) * 40, walls[i + 1], i % 2 == 0 and "#a04030" or "#7a3a2a")
  end
  -- Cobbles.
  c:new_path()
  c:rect(0, 360, W, 120)
  c:fill(linear(0, 360, 0, H, {"#b8a890", "#8a7a68"}))
  for row = 0, 7 do
    for col = 0, 20 do
      c:new_path()
      c:rounded_rect(col * 34 + (row % 2) * 17 - 10, 364 + row * 15, 30, 12, 5)
      c:fill({0.45, 0.38, 0.3, 0.35})
    end
  end
  -- Stalls with striped awnings and their goods.
  for i = 0, 2 do
    local x = 60 + i * 200
    for k = 0, 5 do
      c:new_path()
      c:rect(x + k * 20, 330, 20, 26)
      c:fill(k % 2 == 0 and "#e83a2a" or "#f8f4e8")
    end
    c:new_path()
    c:rect(x + 4, 356, 112, 50)
    c:fill("#8a5a30")
    for k = 0, 6 do
      fruit(c, x + 14 + k * 15, 352, 7, ({"#e02a20", "#f0a020", "#8ac030"})[(k + i) % 3 + 1])
    end
  end
  canvasGrain(c, 192)
end

-- 20: the palace under the festival fireworks.
P[20] = function(c)
  sky(c, "#060a24", "#1a1a50", "#4a2a6a")
  stars(c, 201, 100, 300)
  -- Fireworks.
  local bursts = {{140, 110, 70, "#ff6a4a"}, {480, 90, 90, "#6ad0ff"}, {320, 60, 50, "#ffe060"}, {560, 200, 50, "#c070ff"}}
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
  hills(c, 202, 420, 40, "#1a1a30", "#0a0a14", 160)
  -- The palace: wings, towers and the golden dome.
  local x = 320
  c:new_path()
  c:rect(130, 300, 380, 120)
  c:fill(linear(0, 300, 0, 420, {"#e8e0f8", "#9a90b8"}))
  for i = 0, 9 do
    c:new_path()
    c:rounded_rect(150 + i * 36, 330, 16, 34, 8)
    c:fill("#ffd870")
  end
  c:new_path()
  c:arc(x, 300, 80, math.pi, 2 * math.pi)
  c:close_path()
  c:fill(radial(x - 30, 240, 6, x, 300, 90, {"#fff4b0", "#e0a020", "#8a5a10"}))
  c:new_path()
  c:rect(x - 3, 190, 6, 32)
  c:fill("#e0a020")
  tower(c, 130, 420, 40, 170, "#d8d0e8", "#e0a020")
  tower(c, 510, 420, 40, 170, "#d8d0e8", "#e0a020")
  water(c, 203, 420, "#2a2a5a", "#0a0a20", {1, 0.85, 0.5, 0.4})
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

return paintings
