-- The fourth world's sky (levels 76 to 100): night, a deep blue with a faint glow at the
-- horizon, the moon high on the right and stars; the brightest stars stand where the night's
-- twinkles come (Entities/Backgrounds/4/Background.xml lists the same places).
local c = canvas(640, 480)
math.randomseed(4)
c:rect(0, 0, 640, 480)
c:fill(linear(0, 0, 0, 480, {{0, "#040818"}, {0.6, "#0e1a48"}, {1, "#2a3470"}}))
c:paint(radial(320, 560, 0, 320, 560, 420, {{0, {0.5, 0.45, 0.8, 0.5}}, {1, {0.5, 0.45, 0.8, 0}}}))
-- Faint stars everywhere, fewer towards the horizon.
for i = 1, 220 do
  local x, y = math.random() * 640, math.random() ^ 1.4 * 440
  c:circle(x, y, 0.4 + math.random() * 0.7)
  c:fill({1, 1, 0.95, 0.25 + 0.5 * math.random() * (1 - y / 480)})
end
-- The bright stars of the twinkles.
local bright = {{188, 24}, {236, 62}, {205, 108}, {560, 20}, {612, 58}, {522, 84}, {600, 118},
                {182, 420}, {230, 452}, {598, 430}, {548, 462}, {410, 16}}
c:layer({glow = {blur = 2.5, colour = "#e8f0ff", strength = 2}}, function()
  for _, p in ipairs(bright) do
    c:circle(p[1], p[2], 1.3)
    c:fill("#ffffff")
  end
end)
-- The moon, with a soft halo.
c:paint(radial(470, 70, 0, 470, 70, 90, {{0, {0.85, 0.9, 1, 0.35}}, {1, {0.85, 0.9, 1, 0}}}))
c:circle(470, 70, 20)
c:fill(radial(464, 64, 2, 470, 70, 20, {"#fffef4", "#e6e8d8"}))
c:circle(478, 64, 19)
c:fill({0.05, 0.08, 0.2, 0.12})
return c
