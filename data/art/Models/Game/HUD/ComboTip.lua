-- The tip of the combo meter's flame, 32 by 128 like the flame: a white-hot glow across the
-- middle with flickering streaks along its height. The meter shows only a thin band of it at
-- the flame's level, and the picture slides as the level moves, so the tip flickers as it
-- rises and falls. Drawn for adding.
local effects = include "../../../lib/effects.lua"
local w, h = 32, 128
local tip = canvas(w, h)
for y = 0, h - 1, 2 do
  local a = 0.45 + 0.55 * noise(0.5, y / 9, 17, 2)
  tip:rect(2, y, w - 4, 2)
  tip:fill(linear(2, 0, w - 2, 0, {{0, {1, 0.7, 0.3, 0}}, {0.3, {1, 0.85, 0.5, a * 0.8}},
                                   {0.5, {1, 1, 0.9, a}}, {0.7, {1, 0.85, 0.5, a * 0.8}},
                                   {1, {1, 0.7, 0.3, 0}}}))
end
return effects.additive(tip, w, h)
