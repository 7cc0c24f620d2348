-- The bands the puzzle's cell frames take their colour from (read at v = 0.1): the lit and the
-- shaded edge of a cell still out of place (u 0.1 and 0.35), and the lit and shaded edge of the
-- selection and target frames (u 0.6 and 0.85), a warm gold.
local c = canvas(64, 16)
local bands = {"#fff6e0", "#2a3458", "#fff3a0", "#f0a020"}
for i, colour in ipairs(bands) do
  c:new_path()
  c:rect((i - 1) * 16, 0, 16, 16)
  c:fill(colour)
end
return c
