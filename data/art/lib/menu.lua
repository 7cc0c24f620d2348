-- The menu's drawing: the painted sky with clouds and glossy balls, the lettered title, the
-- glossy capsule of the buttons and the framed panel. One palette, light from the top left,
-- soft shadows below and to the right.
local colour = include "colour.lua"
local ball = include "ball.lua"
local palette = include "palette.lua"

local menu = {}

menu.ink = colour.hex("#1d3c78")      -- deep blue of texts on light ground
menu.frame = colour.hex("#ffffff")    -- panel rims
menu.bold = "dejavu/DejaVuSans-Bold.ttf"

-- A bright sky: a gradient from deep azure to a warm pale horizon, soft clouds from seeded
-- noise, and glossy balls of the seven colours resting in the grass of the bottom corners.
function menu.sky(c, w, h, seed)
  c:paint(linear(0, 0, 0, h, {{0, "#3d8ee8"}, {0.55, "#8cc8f4"}, {1, "#fdf0cf"}}))
  c:paint(radial(w * 0.18, h * 0.1, 0, w * 0.18, h * 0.1, w * 0.55,
                 {{0, {1, 1, 0.9, 0.55}}, {1, {1, 1, 0.9, 0}}}))
  c:layer({opacity = 0.85}, function()
    c:noise{seed = seed, scale_x = w / 3.5, scale_y = h / 9, octaves = 5, low = 0.5, high = 0.78,
            from = {1, 1, 1, 0}, to = {1, 1, 1, 0.95}}
    c:layer({blend = "erase"}, function()
      c:paint(linear(0, 0, 0, h, {{0, {0, 0, 0, 0.6}}, {0.3, {0, 0, 0, 0}}, {0.7, {0, 0, 0, 0.2}}, {1, {0, 0, 0, 1}}}))
    end)
  end)
  -- Rolling green hills along the bottom.
  local function hill(s, base, height, top, bottom)
    c:move_to(0, h)
    for x = 0, w, 8 do
      c:line_to(x, base - height * noise(x / (w * 0.3), 0.5, s, 2))
    end
    c:line_to(w, h)
    c:close_path()
    c:fill(linear(0, base - height, 0, h, {top, bottom}))
  end
  hill(seed + 1, h * 0.9, h * 0.2, "#a6e08a", "#5fae52")
  hill(seed + 2, h * 0.98, h * 0.16, "#7ccc62", "#3d8c3e")
  -- The balls, with soft shadows under them, small and low in the grass: the world map's
  -- buildings stand on the hills above them (their feet at 0.9 of the height) anywhere across
  -- the screen as the map scrolls, so no ball reaches that high.
  local r = h / 14
  local spots = {
    {0.035, 0.955, 0.55}, {0.095, 0.965, 0.45}, {0.145, 0.972, 0.38}, {0.19, 0.978, 0.3},
    {0.965, 0.955, 0.55}, {0.91, 0.968, 0.42}, {0.86, 0.975, 0.35},
  }
  c:layer({shadow = {dx = r * 0.15, dy = r * 0.25, blur = r * 0.3, colour = "#1a3a20", strength = 0.5}}, function()
    for i, s in ipairs(spots) do
      ball.draw(c, s[1] * w, s[2] * h, r * s[3], palette[i], palette.shade[i])
    end
  end)
end

-- The game's name, lettered: a deep extruded edge, a warm gradient face, a white rim and a
-- glossy shine across the upper half of each letter. Centred on x, baseline at y.
function menu.title(c, text, x, y, size)
  local f = font(menu.bold)
  local depth = math.max(2, size / 12)
  c:layer({shadow = {dx = size * 0.06, dy = size * 0.1, blur = size * 0.12, colour = "#102040", strength = 0.7}}, function()
    for d = depth, 1, -1 do
      c:new_path()
      c:text(f, size, text, x + d * 0.6, y + d, "centre")
      c:fill("#8a3a10")
    end
    c:new_path()
    c:text(f, size, text, x, y, "centre")
    c:stroke("#ffffff", size * 0.09, true)
    c:fill(linear(0, y - size * 0.75, 0, y, {{0, "#ffe25a"}, {0.55, "#ffa81c"}, {1, "#f2641a"}}))
    c:save(function()
      c:new_path()
      c:text(f, size, text, x, y, "centre")
      c:clip()
      c:rect(x - size * 8, y - size, size * 16, size * 0.52)
      c:fill(linear(0, y - size * 0.8, 0, y - size * 0.45, {{0, {1, 1, 1, 0.75}}, {1, {1, 1, 1, 0.15}}}))
    end)
  end)
end

-- A glossy capsule filling a w by h canvas with room for its shadow: `state` picks its tones
-- ("normal" blue, "hover" bright orange, "pressed" deep and sunk, "disabled" grey and flat).
function menu.capsule(c, w, h, state)
  local looks = {
    normal = {top = "#5cb8ff", bottom = "#1f66d6", rim = "#0f3f8e", shine = 0.7, dy = 0},
    hover = {top = "#ffc445", bottom = "#f26a00", rim = "#a84300", shine = 0.8, dy = 0},
    pressed = {top = "#b84a00", bottom = "#f08a20", rim = "#6e2c00", shine = 0.2, dy = 2},
    disabled = {top = "#c8ccd4", bottom = "#9aa0aa", rim = "#70757e", shine = 0.35, dy = 0},
  }
  local l = looks[state]
  local m = h * 0.12
  local x, y, bw, bh = m, m * 0.6 + l.dy, w - 2 * m, h - 2 * m
  local r = bh / 2
  local shadow = state == "pressed" and {dx = 1, dy = 1, blur = 2, colour = "#0a1a40", strength = 0.4}
                 or {dx = 2, dy = 4, blur = m * 0.8, colour = "#0a1a40", strength = 0.55}
  c:layer({shadow = shadow}, function()
    c:rounded_rect(x, y, bw, bh, r)
    c:fill(l.rim)
    c:rounded_rect(x + 2, y + 2, bw - 4, bh - 4, r - 2)
    c:fill(linear(0, y, 0, y + bh, {l.top, l.bottom}))
    if state == "hover" then
      c:rounded_rect(x + 2, y + 2, bw - 4, bh - 4, r - 2)
      c:fill(radial(x + bw / 2, y + bh, 0, x + bw / 2, y + bh, bw * 0.5, {{0, {1, 1, 0.8, 0.55}}, {1, {1, 1, 0.8, 0}}}))
    end
    -- The gloss: a pale band over the upper half, inset from the rim.
    c:rounded_rect(x + r * 0.35, y + 3, bw - r * 0.7, bh * 0.46, bh * 0.23)
    c:fill(linear(0, y + 3, 0, y + 3 + bh * 0.46, {{0, {1, 1, 1, l.shine}}, {1, {1, 1, 1, l.shine * 0.12}}}))
  end)
end

-- A framed panel: a soft drop shadow, a white rim and a pale body shading from the top left.
function menu.panel(c, w, h)
  local m = 18
  c:layer({shadow = {dx = 6, dy = 9, blur = 12, colour = "#0a1a40", strength = 0.6}}, function()
    c:rounded_rect(m, m * 0.6, w - 2 * m, h - 2 * m, 26)
    c:fill("#ffffff")
    c:rounded_rect(m + 5, m * 0.6 + 5, w - 2 * m - 10, h - 2 * m - 10, 21)
    c:fill(linear(m, m, w * 0.4, h, {"#fffaf0", "#e6f1fd"}))
    c:rounded_rect(m + 5, m * 0.6 + 5, w - 2 * m - 10, h - 2 * m - 10, 21)
    c:stroke("#8fb8e8", 2)
  end)
end

-- A slider's groove: a sunken rounded channel across a w by h canvas.
function menu.groove(c, w, h)
  local m = 3
  c:rounded_rect(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2)
  c:fill(linear(0, m, 0, h - m, {"#7d9cc4", "#dce8f6"}))
  c:rounded_rect(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2)
  c:stroke("#3d5f8e", 1.5)
  c:rounded_rect(m + 2, m + 2, w - 2 * m - 4, (h - 2 * m) * 0.4, (h - 2 * m) * 0.2)
  c:fill({0.05, 0.1, 0.25, 0.25})
end

-- The filled part of a slider's groove, the same size as the groove: a glossy green-blue band
-- inside its rim. The options cut it at the volume, so the groove fills up to the knob.
function menu.groove_fill(c, w, h)
  local m = 4.5
  c:rounded_rect(m, m, w - 2 * m, h - 2 * m, (h - 2 * m) / 2)
  c:fill(linear(0, m, 0, h - m, {"#9ef0b8", "#3cc0a0", "#1f8e9a"}))
  c:rounded_rect(m + 3, m + 1.5, w - 2 * m - 6, (h - 2 * m) * 0.35, (h - 2 * m) * 0.17)
  c:fill({1, 1, 1, 0.45})
end

-- A slider's knob: a glossy orange ball with a soft shadow, filling an s by s canvas.
function menu.knob(c, s)
  c:layer({shadow = {dx = 1, dy = 2, blur = 2, colour = "#0a1a40", strength = 0.5}}, function()
    ball.draw(c, s / 2 - 1, s / 2 - 1, s / 2 - 3, palette[6], palette.shade[6])
  end)
end

-- A check box in an s by s canvas: a rounded white box, a blue rim (gold when highlighted) and,
-- when checked, a green tick with a gloss.
function menu.check(c, s, checked, highlighted, disabled)
  local m = s * 0.1
  c:layer({shadow = {dx = 1, dy = 2, blur = 2, colour = "#0a1a40", strength = 0.45}}, function()
    c:rounded_rect(m, m, s - 2 * m, s - 2 * m, s * 0.18)
    c:fill(disabled and "#d0d4da" or linear(0, m, 0, s - m, {"#ffffff", "#dfe9f6"}))
    c:rounded_rect(m, m, s - 2 * m, s - 2 * m, s * 0.18)
    c:stroke(disabled and "#8a9099" or (highlighted and "#ff8a1c" or "#2a6cf0"), highlighted and 3.5 or 2.5)
    if checked then
      c:new_path()
      c:move_to(s * 0.24, s * 0.52)
      c:line_to(s * 0.43, s * 0.72)
      c:line_to(s * 0.8, s * 0.26)
      c:stroke(disabled and "#8a9099" or "#22a032", s * 0.14)
    end
  end)
end

return menu
