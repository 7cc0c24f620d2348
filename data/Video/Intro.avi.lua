-- The intro film: on a deep blue ground three glossy balls fly in from the edges, swing into a
-- ring that turns and glows, and the game's name fades in under it. 2.5 seconds at 30 pictures
-- a second, 640 by 480; shorter than an intro screen, so it ends before its screen does.
local ball = include "../art/lib/ball.lua"
local palette = include "../art/lib/palette.lua"
local w, h, fps, frames = 640, 480, 30, 75
local bold = font("dejavu/DejaVuSans-Bold.ttf")

local function ease(t)
  t = math.max(0, math.min(1, t))
  return t * t * (3 - 2 * t)
end

local function frame(i)
  local t = i / fps
  local c = canvas(w, h)
  c:paint(linear(0, 0, 0, h, {"#14306a", "#060c22"}))
  local glow = ease((t - 0.9) / 0.8)
  c:paint(radial(w / 2, h * 0.42, 0, w / 2, h * 0.42, w * 0.5,
                 {{0, {0.4, 0.6, 1, 0.5 * glow}}, {1, {0.4, 0.6, 1, 0}}}))
  local cx, cy = w / 2, h * 0.42
  local fly = ease(t / 1.1)
  for k, colour in ipairs({1, 3, 7}) do
    local a = -math.pi / 2 + (k - 1) * 2 * math.pi / 3 + t * 1.6
    -- Each ball starts far out along its own spoke and settles on the ring.
    local r = 70 + (1 - fly) * 420
    ball.draw(c, cx + r * math.cos(a), cy + r * math.sin(a), 34, palette[colour], palette.shade[colour])
  end
  local words = ease((t - 1.3) / 0.7)
  if words > 0 then
    c:layer({opacity = words, shadow = {dx = 2, dy = 3, blur = 4, colour = "#000000", strength = 0.6}}, function()
      c:new_path()
      c:text(bold, 54, "Zephon Puzzle", cx, cy + 190, "centre")
      c:fill(linear(0, cy + 140, 0, cy + 190, {"#ffffff", "#bcd8ff"}))
    end)
  end
  return c
end

return {width = w, height = h, fps = fps, frames = frames, frame = frame}
