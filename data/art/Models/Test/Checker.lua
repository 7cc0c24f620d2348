-- The test cube's skin: a 4 by 4 checker of slate and steel blue with a light rim, dark enough
-- that a point light adding to it shows clearly on the lit side.
local size, cells = 64, 4
local c = canvas(size, size)
local step = size / cells
for row = 0, cells - 1 do
  for col = 0, cells - 1 do
    c:rect(col * step, row * step, step, step)
    c:fill((row + col) % 2 == 0 and "#283040" or "#3c4c68")
  end
end
c:rect(1, 1, size - 2, size - 2)
c:stroke("#8090b0", 2)
return c
