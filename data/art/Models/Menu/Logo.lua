-- The makers' logo screen: a warm glow on deep blue, a glossy emblem of three balls in a ring
-- and the makers' name under it, full screen.
local colour = include "../../lib/colour.lua"
local ball = include "../../lib/ball.lua"
local palette = include "../../lib/palette.lua"
local w, h = 1024, 768
local c = canvas(w, h)
c:paint(linear(0, 0, 0, h, {"#14306a", "#0a1838"}))
c:paint(radial(w / 2, h * 0.42, 0, w / 2, h * 0.42, w * 0.45, {{0, {0.4, 0.6, 1, 0.45}}, {1, {0.4, 0.6, 1, 0}}}))
local cx, cy = w / 2, h * 0.4
c:layer({glow = {blur = 18, colour = "#6ab0ff", strength = 0.8}}, function()
  c:circle(cx, cy, 112)
  c:stroke("#ffffff", 8)
end)
for i, k in ipairs({1, 3, 7}) do
  local a = -math.pi / 2 + (i - 1) * 2 * math.pi / 3
  ball.draw(c, cx + 58 * math.cos(a), cy + 58 * math.sin(a), 44, palette[k], palette.shade[k])
end
local f = font("dejavu/DejaVuSans-Bold.ttf")
c:layer({shadow = {dx = 2, dy = 3, blur = 4, colour = "#000000", strength = 0.6}}, function()
  c:new_path()
  c:text(f, 64, "TARVIK GAMES", cx, cy + 210, "centre")
  c:fill(linear(0, cy + 160, 0, cy + 210, {"#ffffff", "#bcd8ff"}))
  c:new_path()
  c:text(font("dejavu/DejaVuSans.ttf"), 26, "presents", cx, cy + 260, "centre")
  c:fill("#bcd0f0")
end)
return c
