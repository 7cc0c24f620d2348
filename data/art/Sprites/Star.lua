-- A golden star for sprites and bonus effects: rounded, bevelled by light from the upper left,
-- in a warm glow, with a sparkle on its top arm. Transparent around it.
local size = 128
local c = canvas(size, size)
local x, y = size / 2, size / 2 + 3

local function star()
  c:star(x, y, 5, 46, 21)
end

c:layer({glow = {blur = 7, colour = "#ffb020", strength = 1.6}}, function()
  star()
  c:fill(radial(x - 12, y - 16, 2, x, y, 50, {"#fffbd0", "#ffd23a", "#f09000", "#b85a00"}))
  -- The lit half of each arm: a lighter facet over the upper left.
  c:save(function()
    star()
    c:clip()
    c:layer({opacity = 0.55, blend = "screen"}, function()
      c:polygon{x - 60, y - 60, x + 60, y - 60, x - 60, y + 30}
      c:fill(linear(x - 30, y - 30, x + 10, y + 10, {"#fff8c0", "#ffe08000"}))
    end)
  end)
  star()
  c:stroke("#9a4c00", 2.5)
end)

-- Sparkle: a thin four-pointed star with a soft core.
c:layer({glow = {blur = 3, colour = "#ffffff", strength = 2}}, function()
  c:star(x - 2, y - 40, 4, 13, 2.2)
  c:fill("#ffffff")
end)
return c
