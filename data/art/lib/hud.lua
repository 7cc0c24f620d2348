-- The game's HUD, in the menu's look: the pale framed column, glossy grooves and bars, the
-- five bonus icons (hammer, key, clock, wizard's hat, roulette wheel) and the round clock.
local colour = include "colour.lua"
local palette = include "palette.lua"
local menu = include "menu.lua"

local hud = {}

-- The five HUD bonuses take the colour of the balls that charge them (colours 0 to 4).
hud.bonus = {palette[1], palette[2], palette[3], palette[4], palette[5]}
hud.shade = {palette.shade[1], palette.shade[2], palette.shade[3], palette.shade[4], palette.shade[5]}

-- The HUD's column: the menu's framed panel stretched over a tall canvas, with soft bands that
-- set the header, the meters, the bonuses and the cards apart.
function hud.panel(c, w, h)
  c:layer({shadow = {dx = 3, dy = 5, blur = 6, colour = "#0a1a40", strength = 0.55}}, function()
    c:rounded_rect(4, 4, w - 10, h - 10, 16)
    c:fill("#ffffff")
    c:rounded_rect(8, 8, w - 18, h - 18, 12)
    c:fill(linear(0, 0, w * 0.6, h, {"#fffaf0", "#e6f1fd"}))
    c:rounded_rect(8, 8, w - 18, h - 18, 12)
    c:stroke("#8fb8e8", 2)
  end)
  -- Header band, deep blue like the menu's buttons, for the light texts.
  c:rounded_rect(12, 12, w - 26, 74 * h / 480, 9)
  c:fill(linear(0, 12, 0, 12 + 74 * h / 480, {"#5cb8ff", "#1f66d6"}))
  c:rounded_rect(16, 14, w - 34, 28 * h / 480, 8)
  c:fill(linear(0, 14, 0, 14 + 28 * h / 480, {{0, {1, 1, 1, 0.55}}, {1, {1, 1, 1, 0.05}}}))
  -- Thin separators between the groups.
  for _, y in ipairs({196, 362}) do
    local yy = y * h / 480
    c:rect(18, yy, w - 42, 1.5)
    c:fill("#b8d0ee")
  end
end

-- A sunken rounded groove filling a w by h canvas (bars lie in it).
function hud.groove(c, w, h)
  local r = math.min(w, h) / 2
  c:rounded_rect(1, 1, w - 2, h - 2, r - 1)
  c:fill(linear(0, 0, 0, h, {"#7d8fa8", "#c9d6e6"}))
  c:rounded_rect(2.5, 2.5, w - 5, h - 5, r - 2.5)
  c:fill(linear(0, 0, 0, h, {"#1a2a44", "#34507a"}))
end

-- A glossy bar of one colour filling a w by h canvas; `vertical` runs its gloss along y.
function hud.bar(c, w, h, base, shade, vertical)
  local r = math.min(w, h) / 2
  c:rounded_rect(3, 3, w - 6, h - 6, r - 3)
  if vertical then
    c:fill(linear(0, 0, w, 0, {shade, colour.lighten(base, 0.25), base, shade}))
    c:rounded_rect(w * 0.25, 4, w * 0.22, h - 8, w * 0.11)
    c:fill({1, 1, 1, 0.45})
  else
    c:fill(linear(0, 0, 0, h, {colour.lighten(base, 0.35), base, shade}))
    c:rounded_rect(r, 3.5, w - 2 * r, h * 0.3, h * 0.15)
    c:fill({1, 1, 1, 0.5})
  end
end

-- The combo meter's flame: yellow at the bottom to red at the top, with the same gloss.
function hud.flame(c, w, h)
  local r = w / 2
  c:rounded_rect(3, 3, w - 6, h - 6, r - 3)
  c:fill(linear(0, h, 0, 0, {"#ffe25a", "#ffa81c", "#f2641a", "#e8202a"}))
  c:rounded_rect(w * 0.25, 4, w * 0.22, h - 8, w * 0.11)
  c:fill({1, 1, 1, 0.45})
end

-- The bonus icons, drawn in a s by s box.
local function hammer(c, s)
  c:save(function()
    c:translate(s / 2, s / 2)
    c:rotate(-0.7)
    c:rounded_rect(-s * 0.06, -s * 0.12, s * 0.12, s * 0.5, s * 0.04)
    c:fill(linear(-s * 0.06, 0, s * 0.06, 0, {"#d99a55", "#8a4e1c"}))
    c:rounded_rect(-s * 0.3, -s * 0.34, s * 0.6, s * 0.24, s * 0.05)
    c:fill(linear(0, -s * 0.34, 0, -s * 0.1, {"#f0f2f6", "#8a92a0", "#505866"}))
    c:rounded_rect(-s * 0.3, -s * 0.34, s * 0.6, s * 0.24, s * 0.05)
    c:stroke("#303846", s * 0.03)
  end)
end

local function key(c, s)
  local gold = linear(0, s * 0.2, 0, s * 0.8, {"#fff4b0", "#f6cc1c", "#b07a10"})
  c:save(function()
    c:translate(s / 2, s / 2)
    c:rotate(-0.6)
    c:circle(-s * 0.2, 0, s * 0.17)
    c:circle(-s * 0.2, 0, s * 0.07)
    c:fill(gold)
    c:rect(-s * 0.05, -s * 0.045, s * 0.42, s * 0.09)
    c:rect(s * 0.22, 0, s * 0.07, s * 0.14)
    c:rect(s * 0.31, 0, s * 0.06, s * 0.1)
    c:fill(gold)
  end)
  -- The bow's hole shows through: fill rule keeps it simple, so paint it in the shade.
  c:save(function()
    c:translate(s / 2, s / 2)
    c:rotate(-0.6)
    c:circle(-s * 0.2, 0, s * 0.065)
    c:fill("#8a5a08")
  end)
end

local function clock(c, s)
  c:circle(s / 2, s / 2, s * 0.4)
  c:fill(linear(0, s * 0.1, 0, s * 0.9, {"#ffffff", "#d8e8ff"}))
  c:circle(s / 2, s / 2, s * 0.4)
  c:stroke("#1d3c78", s * 0.07)
  for i = 0, 11 do
    local a = i * math.pi / 6
    c:circle(s / 2 + math.cos(a) * s * 0.3, s / 2 + math.sin(a) * s * 0.3, s * 0.025)
    c:fill("#1d3c78")
  end
  c:move_to(s / 2, s / 2)
  c:line_to(s / 2, s * 0.24)
  c:move_to(s / 2, s / 2)
  c:line_to(s * 0.68, s * 0.56)
  c:stroke("#e8202a", s * 0.06)
end

local function wizard(c, s)
  c:polygon{s * 0.5, s * 0.06, s * 0.78, s * 0.74, s * 0.22, s * 0.74}
  c:fill(linear(0, s * 0.06, 0, s * 0.74, {"#c77cf2", "#a53ee0", "#5a1a8a"}))
  c:ellipse(s * 0.5, s * 0.76, s * 0.42, s * 0.1)
  c:fill(linear(0, s * 0.66, 0, s * 0.86, {"#c77cf2", "#5a1a8a"}))
  c:star(s * 0.5, s * 0.42, 5, s * 0.12, s * 0.05, -math.pi / 2)
  c:fill("#ffe25a")
  c:star(s * 0.36, s * 0.6, 5, s * 0.06, s * 0.025, -math.pi / 2)
  c:fill("#fff4b0")
end

local function roulette(c, s)
  local n = 8
  for i = 0, n - 1 do
    local a1, a2 = i * 2 * math.pi / n, (i + 1) * 2 * math.pi / n
    c:move_to(s / 2, s / 2)
    c:arc(s / 2, s / 2, s * 0.42, a1, a2)
    c:close_path()
    c:fill(palette[(i % 7) + 1])
  end
  c:circle(s / 2, s / 2, s * 0.42)
  c:stroke("#ffffff", s * 0.05)
  c:circle(s / 2, s / 2, s * 0.1)
  c:fill(radial(s * 0.47, s * 0.47, 0, s / 2, s / 2, s * 0.1, {"#ffffff", "#f6cc1c"}))
end

hud.icons = {hammer, key, clock, wizard, roulette}

-- Icon k (1 to 5) in a s by s canvas, with the soft shadow of the menu's pictures.
function hud.icon(c, k, s)
  c:layer({shadow = {dx = s * 0.03, dy = s * 0.05, blur = s * 0.05, colour = "#0a1a40", strength = 0.5}},
          function() hud.icons[k](c, s) end)
end

-- A bonus slot's button: the menu's capsule as a round pad.
function hud.pad(c, w, h, state)
  menu.capsule(c, w, h, state)
end

return hud
