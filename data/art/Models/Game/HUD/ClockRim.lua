-- The round clock's rim and the dark ground the face shrinks from, 80 by 80.
local c = canvas(80, 80)
c:layer({shadow = {dx = 1.5, dy = 2.5, blur = 3, colour = "#0a1a40", strength = 0.5}}, function()
  c:circle(40, 40, 37)
  c:fill("#ffffff")
  c:circle(40, 40, 33)
  c:fill(linear(0, 8, 0, 72, {"#1a2a44", "#34507a"}))
end)
for i = 0, 11 do
  local a = i * math.pi / 6
  c:circle(40 + math.cos(a) * 35, 40 + math.sin(a) * 35, 1.3)
  c:fill("#1d3c78")
end
return c
