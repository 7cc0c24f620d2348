-- The combo meter's lamp, 64 by 160 (drawn 40 by 124 around the 22 by 100 groove): a warm glow
-- hugging the groove's outline, lit while the meter is full and sets off the rain. Drawn over
-- the HUD's light panel as well as the dark groove, so it is blended, not added.
local w, h = 64, 160
local glow = canvas(w, h)
-- The groove's outline in this canvas: 22 by 100 scaled by 64 / 40.
local gw, gh = 22 * w / 40, 100 * h / 124
glow:layer({blur = 7}, function()
  glow:rounded_rect((w - gw) / 2, (h - gh) / 2, gw, gh, gw / 2)
  glow:stroke({1, 0.62, 0.15, 1}, 9)
end)
glow:rounded_rect((w - gw) / 2, (h - gh) / 2, gw, gh, gw / 2)
glow:stroke({1, 0.95, 0.7, 0.9}, 2)
return glow
