-- The world map's drawing: twenty buildings, each its own kind, standing on a grass mound in a
-- 128 by 160 canvas (the base line at y 150), lit from the top left like the menu; the
-- selection glow behind a building, the tooltip's card and the scroll arrows.
local colour = include "colour.lua"
local palette = include "palette.lua"

local map = {}

local W, H, BASE = 128, 160, 150

local function shaded(c, x, y, w, h, tone)
  c:rect(x, y, w, h)
  c:fill(linear(x, y, x + w, y, {colour.lighten(tone, 0.25), tone, colour.darken(tone, 0.75)}))
  c:rect(x, y, w, h)
  c:stroke(colour.darken(tone, 0.5), 1.5)
end

local function roof(c, x0, x1, y, top, tone)
  c:polygon{x0, y, (x0 + x1) / 2, top, x1, y}
  c:fill(linear(x0, top, x1, y, {colour.lighten(tone, 0.2), colour.darken(tone, 0.7)}))
  c:polygon{x0, y, (x0 + x1) / 2, top, x1, y}
  c:stroke(colour.darken(tone, 0.45), 1.5)
end

local function windows(c, x, y, cols, rows, dx, dy, s)
  for r = 0, rows - 1 do
    for k = 0, cols - 1 do
      c:rounded_rect(x + k * dx, y + r * dy, s, s * 1.3, s * 0.3)
      c:fill(linear(0, y + r * dy, 0, y + r * dy + s * 1.3, {"#fff6b0", "#f0a830"}))
    end
  end
end

local function door(c, x, w, h)
  c:rounded_rect(x, BASE - h, w, h + 2, w * 0.45)
  c:fill("#6a3a1a")
end

local function dome(c, x, y, r, tone)
  c:arc(x, y, r, math.pi, 2 * math.pi)
  c:close_path()
  c:fill(radial(x - r * 0.4, y - r * 0.6, 1, x, y, r * 1.1, {colour.lighten(tone, 0.5), tone, colour.darken(tone, 0.6)}))
end

local kinds = {}

-- 1 a cottage with a red roof
kinds[1] = function(c)
  shaded(c, 24, 92, 80, 58, colour.hex("#f4e2b8"))
  roof(c, 14, 114, 94, 50, palette[1])
  windows(c, 34, 106, 2, 1, 44, 0, 14)
  door(c, 56, 16, 26)
  shaded(c, 84, 56, 10, 22, colour.hex("#9a5a3a"))
end
-- 2 a lighthouse, striped red and white
kinds[2] = function(c)
  for i = 0, 4 do
    local y0 = 40 + i * 22
    local w0 = 22 + i * 4
    c:polygon{64 - w0 / 2, y0, 64 + w0 / 2, y0, 64 + (w0 + 4) / 2, y0 + 22, 64 - (w0 + 4) / 2, y0 + 22}
    c:fill(i % 2 == 0 and "#e8202a" or "#ffffff")
  end
  c:rect(50, 26, 28, 14)
  c:fill("#fff3a0")
  roof(c, 46, 82, 28, 8, colour.hex("#303848"))
  c:layer({glow = {blur = 10, colour = "#ffee80", strength = 0.9}}, function()
    c:circle(64, 33, 5)
    c:fill("#ffffd0")
  end)
end
-- 3 a windmill
kinds[3] = function(c)
  c:polygon{44, 150, 52, 70, 76, 70, 84, 150}
  c:fill(linear(44, 0, 84, 0, {"#f0e0c0", "#b89a70"}))
  roof(c, 46, 82, 72, 48, colour.hex("#7a4a2a"))
  door(c, 58, 12, 20)
  c:save(function()
    c:translate(64, 66)
    for k = 0, 3 do
      c:save(function()
        c:rotate(k * math.pi / 2 + 0.35)
        c:rect(-4, -58, 8, 54)
        c:fill("#f8f4e8")
        c:rect(-4, -58, 8, 54)
        c:stroke("#6a4a2a", 1.5)
      end)
    end
    c:circle(0, 0, 5)
    c:fill("#4a2a1a")
  end)
end
-- 4 a castle with two towers
kinds[4] = function(c)
  local stone = colour.hex("#b8b8c8")
  shaded(c, 30, 84, 68, 66, stone)
  shaded(c, 14, 56, 24, 94, stone)
  shaded(c, 90, 56, 24, 94, stone)
  for _, x in ipairs({14, 90}) do
    roof(c, x - 4, x + 28, 58, 24, palette[3])
  end
  for k = 0, 4 do
    c:rect(30 + k * 14, 76, 8, 8)
    c:fill(stone)
  end
  c:rounded_rect(52, 118, 24, 34, 12)
  c:fill("#4a3020")
  windows(c, 21, 80, 1, 2, 0, 26, 10)
  windows(c, 97, 80, 1, 2, 0, 26, 10)
end
-- 5 an observatory with a silver dome
kinds[5] = function(c)
  shaded(c, 26, 96, 76, 54, colour.hex("#e8e0f0"))
  dome(c, 64, 98, 40, colour.hex("#a8b8d0"))
  c:save(function()
    c:translate(64, 80)
    c:rotate(-0.7)
    c:rect(-5, -40, 10, 30)
    c:fill("#404860")
  end)
  door(c, 56, 16, 24)
end
-- 6 a pagoda of three roofs
kinds[6] = function(c)
  local red = colour.hex("#c8302a")
  for i = 0, 2 do
    local y = 150 - i * 34
    local w = 64 - i * 12
    shaded(c, 64 - w / 2 + 6, y - 30, w - 12, 30, red)
    c:polygon{64 - w / 2 - 10, y - 28, 64 + w / 2 + 10, y - 28, 64 + w / 2 - 4, y - 40, 64 - w / 2 + 4, y - 40}
    c:fill("#2a5a3a")
  end
  c:rect(62, 28, 4, 20)
  c:fill("#f6cc1c")
end
-- 7 a church with a spire
kinds[7] = function(c)
  shaded(c, 22, 100, 56, 50, colour.hex("#f8f0e0"))
  roof(c, 16, 84, 102, 70, colour.hex("#4a5a8a"))
  shaded(c, 78, 62, 28, 88, colour.hex("#f0e6d0"))
  roof(c, 74, 110, 64, 8, colour.hex("#4a5a8a"))
  c:circle(92, 80, 7)
  c:fill("#fff6d0")
  c:circle(92, 80, 7)
  c:stroke("#303030", 1.5)
  c:rounded_rect(40, 116, 20, 34, 10)
  c:fill(linear(0, 116, 0, 150, {"#80c0ff", "#3050a0"}))
end
-- 8 a circus tent
kinds[8] = function(c)
  for k = 0, 7 do
    local x0 = 16 + k * 12
    c:polygon{x0, 150, 64, 52, x0 + 12, 150}
    c:fill(k % 2 == 0 and "#e8202a" or "#fff8f0")
  end
  c:polygon{16, 150, 64, 52, 112, 150}
  c:stroke("#8a1010", 2)
  c:move_to(64, 52)
  c:line_to(64, 30)
  c:stroke("#6a4a2a", 3)
  c:polygon{64, 30, 84, 36, 64, 42}
  c:fill("#2cc23a")
end
-- 9 a pyramid
kinds[9] = function(c)
  c:polygon{10, 150, 64, 50, 118, 150}
  c:fill(linear(10, 50, 118, 150, {"#ffe08a", "#d8a040", "#8a5a20"}))
  for k = 1, 5 do
    local y = 50 + k * 17
    local half = (y - 50) * 0.54
    c:move_to(64 - half, y)
    c:line_to(64 + half, y)
    c:stroke({0.45, 0.28, 0.08, 0.6}, 1.5)
  end
  c:polygon{56, 150, 64, 134, 72, 150}
  c:fill("#402010")
end
-- 10 an igloo
kinds[10] = function(c)
  dome(c, 60, 150, 48, colour.hex("#e8f6ff"))
  for k = 1, 3 do
    c:arc(60, 150, 48 - k * 12, math.pi, 2 * math.pi)
    c:stroke("#a0c8e8", 1.5)
  end
  c:arc(96, 150, 16, math.pi, 2 * math.pi)
  c:close_path()
  c:fill("#d0e8f8")
  c:arc(98, 150, 9, math.pi, 2 * math.pi)
  c:close_path()
  c:fill("#304860")
end
-- 11 a tree house
kinds[11] = function(c)
  c:rect(56, 84, 16, 66)
  c:fill(linear(56, 0, 72, 0, {"#a06a3a", "#5a3418"}))
  for _, b in ipairs({{40, 40, 30}, {86, 44, 28}, {64, 26, 30}}) do
    c:circle(b[1], b[2], b[3])
    c:fill(radial(b[1] - 10, b[2] - 10, 2, b[1], b[2], b[3], {"#8ae060", "#2c8a2c"}))
  end
  shaded(c, 38, 60, 52, 30, colour.hex("#c08850"))
  roof(c, 32, 96, 62, 44, palette[1])
  windows(c, 58, 68, 1, 1, 0, 0, 12)
  for k = 0, 4 do
    c:rect(74, 92 + k * 12, 12, 3)
    c:fill("#6a4020")
  end
end
-- 12 a barn
kinds[12] = function(c)
  local red = colour.hex("#b8282a")
  c:polygon{18, 150, 18, 90, 40, 64, 88, 64, 110, 90, 110, 150}
  c:fill(linear(18, 0, 110, 0, {colour.lighten(red, 0.2), red, colour.darken(red, 0.7)}))
  c:polygon{18, 90, 40, 64, 88, 64, 110, 90}
  c:stroke("#ffffff", 3)
  c:rect(44, 104, 40, 46)
  c:fill("#f8f0e0")
  c:move_to(44, 104)
  c:line_to(84, 150)
  c:move_to(84, 104)
  c:line_to(44, 150)
  c:stroke("#b8282a", 3)
  c:rect(56, 74, 16, 14)
  c:fill("#402010")
end
-- 13 a clock tower
kinds[13] = function(c)
  shaded(c, 44, 46, 40, 104, colour.hex("#d8b890"))
  roof(c, 38, 90, 48, 14, colour.hex("#2a6a5a"))
  c:circle(64, 68, 14)
  c:fill("#fffaf0")
  c:circle(64, 68, 14)
  c:stroke("#3a2a1a", 2)
  c:move_to(64, 68)
  c:line_to(64, 58)
  c:move_to(64, 68)
  c:line_to(72, 70)
  c:stroke("#1a1a1a", 2)
  windows(c, 52, 96, 2, 2, 16, 22, 9)
  door(c, 58, 12, 18)
end
-- 14 a palace with onion domes
kinds[14] = function(c)
  shaded(c, 18, 96, 92, 54, colour.hex("#fff0f4"))
  local function onion(x, y, r, tone)
    c:move_to(x, y - r * 2.2)
    c:curve_to(x + r * 0.2, y - r * 1.4, x + r * 1.3, y - r * 1.1, x + r, y)
    c:line_to(x - r, y)
    c:curve_to(x - r * 1.3, y - r * 1.1, x - r * 0.2, y - r * 1.4, x, y - r * 2.2)
    c:fill(radial(x - r * 0.4, y - r, 1, x, y - r * 0.7, r * 1.4, {colour.lighten(tone, 0.5), tone, colour.darken(tone, 0.6)}))
  end
  shaded(c, 22, 70, 20, 26, colour.hex("#fff0f4"))
  shaded(c, 86, 70, 20, 26, colour.hex("#fff0f4"))
  onion(32, 72, 12, palette[7])
  onion(96, 72, 12, palette[7])
  onion(64, 98, 22, palette[4])
  c:rounded_rect(54, 118, 20, 32, 10)
  c:fill("#6a2a5a")
end
-- 15 a factory with chimneys
kinds[15] = function(c)
  local brick = colour.hex("#a8584a")
  shaded(c, 14, 100, 100, 50, brick)
  for k = 0, 3 do
    c:polygon{14 + k * 25, 100, 14 + k * 25, 86, 39 + k * 25, 100}
    c:fill("#6a6a78")
  end
  shaded(c, 84, 40, 12, 46, colour.hex("#8a4a3a"))
  shaded(c, 100, 56, 10, 30, colour.hex("#8a4a3a"))
  for k = 0, 2 do
    c:circle(92 - k * 10, 30 - k * 8, 7 + k * 2)
    c:fill({0.85, 0.85, 0.9, 0.8 - k * 0.2})
  end
  windows(c, 22, 114, 5, 1, 18, 0, 10)
end
-- 16 a temple with columns
kinds[16] = function(c)
  local marble = colour.hex("#f0ece4")
  c:rect(12, 140, 104, 10)
  c:fill(marble)
  c:rect(16, 132, 96, 8)
  c:fill("#dcd6ca")
  for k = 0, 4 do
    shaded(c, 22 + k * 19, 78, 10, 54, marble)
  end
  c:rect(16, 68, 96, 10)
  c:fill("#dcd6ca")
  c:polygon{12, 68, 64, 40, 116, 68}
  c:fill(linear(0, 40, 0, 68, {"#ffffff", "#c8c0b0"}))
  c:polygon{12, 68, 64, 40, 116, 68}
  c:stroke("#8a8270", 1.5)
end
-- 17 a tall glass tower
kinds[17] = function(c)
  c:polygon{40, 150, 40, 30, 64, 14, 88, 30, 88, 150}
  c:fill(linear(40, 0, 88, 0, {"#a8e0ff", "#3a7ad0", "#1a3a80"}))
  for y = 36, 140, 10 do
    c:move_to(42, y)
    c:line_to(86, y)
    c:stroke({1, 1, 1, 0.35}, 1)
  end
  c:move_to(64, 14)
  c:line_to(64, 2)
  c:stroke("#c0c0c8", 2)
end
-- 18 a ferris wheel
kinds[18] = function(c)
  c:polygon{40, 150, 64, 76, 88, 150}
  c:stroke("#606878", 4)
  c:circle(64, 76, 50)
  c:stroke("#e8202a", 4)
  for k = 0, 7 do
    local a = k * math.pi / 4
    c:move_to(64, 76)
    c:line_to(64 + math.cos(a) * 50, 76 + math.sin(a) * 50)
    c:stroke("#c8c8d0", 1.5)
    c:rounded_rect(64 + math.cos(a) * 50 - 6, 76 + math.sin(a) * 50, 12, 10, 3)
    c:fill(palette[(k % 7) + 1])
  end
  c:circle(64, 76, 6)
  c:fill("#f6cc1c")
end
-- 19 a rocket on its pad
kinds[19] = function(c)
  c:rect(30, 144, 68, 6)
  c:fill("#606878")
  c:move_to(64, 12)
  c:curve_to(84, 40, 82, 90, 78, 130)
  c:line_to(50, 130)
  c:curve_to(46, 90, 44, 40, 64, 12)
  c:fill(linear(46, 0, 84, 0, {"#ffffff", "#d8dce8", "#8a90a0"}))
  c:polygon{50, 100, 34, 138, 52, 128}
  c:fill(palette[1])
  c:polygon{78, 100, 94, 138, 76, 128}
  c:fill(palette[1])
  c:circle(64, 62, 9)
  c:fill("#2a6cf0")
  c:circle(64, 62, 9)
  c:stroke("#404858", 2)
  c:layer({glow = {blur = 6, colour = "#ffa020", strength = 0.8}}, function()
    c:polygon{54, 132, 64, 146, 74, 132}
    c:fill("#ffd040")
  end)
end
-- 20 the golden crystal palace, the last building
kinds[20] = function(c)
  c:layer({glow = {blur = 12, colour = "#fff0a0", strength = 0.8}}, function()
    shaded(c, 20, 100, 88, 50, colour.hex("#ffe070"))
    c:polygon{20, 100, 64, 14, 108, 100}
    c:fill(linear(20, 14, 108, 100, {"#fffbe0", "#ffd030", "#c88a10"}))
    c:polygon{6, 150, 20, 80, 34, 150}
    c:fill("#e8b830")
    c:polygon{94, 150, 108, 80, 122, 150}
    c:fill("#e8b830")
  end)
  c:star(64, 66, 5, 12, 5, -math.pi / 2)
  c:fill("#ffffff")
  c:rounded_rect(54, 120, 20, 30, 10)
  c:fill("#8a5a10")
end

map.count = #kinds

-- Draws building i (1 to 20) on its mound, with a soft shadow under it, into c as it stands in
-- its own 128 by 160 box (the base line at y 150) under c's current transform: the puzzle
-- pictures show the buildings they raise with the very same drawing.
function map.draw(c, i)
  c:new_path()
  c:ellipse(64, BASE + 2, 60, 8)
  c:fill(radial(64, BASE + 2, 0, 64, BASE + 2, 60, {{0, {0.1, 0.3, 0.1, 0.45}}, {1, {0.1, 0.3, 0.1, 0}}}))
  c:layer({shadow = {dx = 3, dy = 4, blur = 4, colour = "#102a10", strength = 0.45}}, function()
    c:new_path()
    kinds[i](c)
  end)
end

-- Building i (1 to 20) on its mound, with a soft shadow under it.
function map.building(i)
  local c = canvas(W, H)
  map.draw(c, i)
  return c
end

-- The selection: a warm glow, brightest at the middle of a building.
function map.selection()
  local c = canvas(W, H)
  c:ellipse(64, 90, 60, 74)
  c:fill(radial(64, 90, 0, 64, 90, 74, {{0, {1, 0.95, 0.55, 0.9}}, {0.6, {1, 0.8, 0.3, 0.45}}, {1, {1, 0.7, 0.2, 0}}}))
  return c
end

-- A tooltip's card: a cream rounded box with a golden rim and a small pointer at the bottom.
function map.card(w, h)
  local c = canvas(w, h)
  c:layer({shadow = {dx = 3, dy = 4, blur = 5, colour = "#0a1a40", strength = 0.5}}, function()
    c:rounded_rect(4, 4, w - 10, h - 22, 14)
    c:polygon{w / 2 - 10, h - 19, w / 2, h - 6, w / 2 + 10, h - 19}
    c:fill("#e8a830")
    c:rounded_rect(7, 7, w - 16, h - 28, 11)
    c:fill(linear(0, 7, 0, h - 21, {"#fffdf2", "#fbeac0"}))
  end)
  return c
end

-- A scroll arrow pointing left or right ("left" or "right"), glossy orange.
function map.arrow(direction)
  local c = canvas(64, 64)
  c:save(function()
    if direction == "left" then
      c:translate(64, 0)
      c:scale(-1, 1)
    end
    c:layer({shadow = {dx = 2, dy = 3, blur = 3, colour = "#0a1a40", strength = 0.5}}, function()
      c:polygon{10, 20, 34, 20, 34, 6, 58, 32, 34, 58, 34, 44, 10, 44}
      c:fill(linear(0, 6, 0, 58, {"#ffd060", "#f26a00"}))
      c:polygon{10, 20, 34, 20, 34, 6, 58, 32, 34, 58, 34, 44, 10, 44}
      c:stroke("#a84300", 2.5)
    end)
  end)
  return c
end

-- A firework's burst in an s by s canvas, white so that each launch tints it: "rays" draws
-- streaks with bright tips around a flash, "ring" a ring of sparks with a softer flash.
function map.burst(s, kind)
  local c = canvas(s, s)
  local m = s / 2
  c:circle(m, m, m * 0.35)
  c:fill(radial(m, m, 0, m, m, m * 0.35, {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}}))
  c:layer({glow = {blur = s / 24, colour = "#ffffff", strength = 0.8}}, function()
    local n = kind == "ring" and 18 or 14
    for k = 0, n - 1 do
      local a = k * 2 * math.pi / n + (k % 2) * 0.08
      local r = m * (kind == "ring" and 0.78 or (0.7 + 0.2 * (k % 3) / 2))
      local x, y = m + math.cos(a) * r, m + math.sin(a) * r
      if kind ~= "ring" then
        c:move_to(m + math.cos(a) * m * 0.2, m + math.sin(a) * m * 0.2)
        c:line_to(x, y)
        c:stroke({1, 1, 1, 0.75}, s / 64)
      end
      c:circle(x, y, s / 36)
      c:fill("#ffffff")
    end
  end)
  return c
end

-- The hot-air balloon that drifts over the map, 96 by 128: a striped envelope, ropes and a
-- wicker basket.
function map.balloon()
  local c = canvas(96, 128)
  c:layer({shadow = {dx = 2, dy = 3, blur = 3, colour = "#0a1a40", strength = 0.4}}, function()
    local function envelope()
      c:new_path()
      c:move_to(48, 92)
      c:curve_to(20, 70, 4, 48, 8, 34)
      c:curve_to(12, 8, 84, 8, 88, 34)
      c:curve_to(92, 48, 76, 70, 48, 92)
      c:close_path()
    end
    envelope()
    c:fill(palette[1])
    c:save(function()
      envelope()
      c:clip()
      for k = 0, 3 do
        c:ellipse(48, 40, 40 - k * 11, 60)
        c:fill(k % 2 == 0 and palette[4] or palette[1])
      end
      c:ellipse(30, 28, 16, 12)
      c:fill({1, 1, 1, 0.35})
    end)
    c:move_to(36, 84)
    c:line_to(40, 106)
    c:move_to(60, 84)
    c:line_to(56, 106)
    c:stroke("#5a3a1a", 1.5)
    c:rounded_rect(36, 104, 24, 16, 3)
    c:fill(linear(0, 104, 0, 120, {"#d8a060", "#8a5a2a"}))
  end)
  return c
end

return map
