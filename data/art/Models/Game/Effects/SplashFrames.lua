-- The splash of a rain drop in four pictures side by side, 32 by 32 each (128 by 32): a small
-- ring with droplets leaping up, a wider ring with the droplets at their height, a wide faint ring
-- with the droplets falling back, a last faint ripple. White, tinted by the splash's model; the
-- splash plays them as a flipbook.
local effects = include "../../../lib/effects.lua"
local c = canvas(128, 32)
local rings = {{0.5, 1}, {0.7, 0.85}, {0.88, 0.55}, {0.98, 0.25}}
local drops = {{-9, 14, 2.2}, {0, 10, 2.4}, {9, 14, 2.2}}
local rise = {6, 11, 8, 0}
for k, r in ipairs(rings) do
  local x0 = (k - 1) * 32
  local ring = effects.ring(32, r[1], 0.18)
  c:draw(ring, x0, 4, r[2])
  if rise[k] > 0 then
    for _, d in ipairs(drops) do
      local spread = 0.6 + 0.25 * k
      c:circle(x0 + 16 + d[1] * spread, 20 - rise[k] * d[2] / 12, d[3] * (1.2 - 0.15 * k))
      c:fill({1, 1, 1, 1 - 0.2 * k})
    end
  end
end
return c
