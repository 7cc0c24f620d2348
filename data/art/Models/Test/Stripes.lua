-- The scrolling banner of the test scene: diagonal amber and brown stripes that tile in both
-- directions, so a scrolled texture shows no seam.
local size = 64
local c = canvas(size, size)
c:rect(0, 0, size, size)
c:fill("#4a2c10")
for i = -2, 2 do
  local x = i * size / 2
  c:polygon{x, 0, x + size / 4, 0, x + size / 4 + size, size, x + size, size}
  c:fill("#f0a020")
end
return c
