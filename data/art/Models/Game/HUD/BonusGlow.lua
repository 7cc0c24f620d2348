-- The halo of a bonus button, 64 by 64 (drawn 52 by 48 behind the 36 by 31 button): a warm
-- orange glow that shows round the button as its bonus charges. Blended, to show on the HUD's
-- light panel.
local c = canvas(64, 64)
c:layer({blur = 5}, function()
  c:rounded_rect(9, 11, 46, 42, 13)
  c:fill({1, 0.6, 0.12, 1})
end)
return c
