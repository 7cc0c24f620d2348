-- A firework burst, 128 by 128, white (the dialog tints each one): a ring of sparks with
-- fading trails round a bright core.
local c = canvas(128, 128)
local cx, cy = 64, 64
c:layer({glow = {blur = 4, colour = "#ffffff", strength = 1.2}}, function()
  for k = 0, 23 do
    local a = k * math.pi / 12
    local r0, r1 = 14, 52 + (k % 2) * 8
    c:new_path()
    c:move_to(cx + math.cos(a) * r0, cy + math.sin(a) * r0)
    c:line_to(cx + math.cos(a) * r1, cy + math.sin(a) * r1)
    c:stroke(linear(cx + math.cos(a) * r0, cy + math.sin(a) * r0, cx + math.cos(a) * r1, cy + math.sin(a) * r1,
                    {{0, {1, 1, 1, 0.1}}, {1, {1, 1, 1, 0.95}}}), 2.2)
    c:new_path()
    c:circle(cx + math.cos(a) * r1, cy + math.sin(a) * r1, 2.6)
    c:fill("#ffffff")
  end
end)
c:paint(radial(cx, cy, 0, cx, cy, 16, {{0, {1, 1, 1, 0.9}}, {1, {1, 1, 1, 0}}}))
return c
