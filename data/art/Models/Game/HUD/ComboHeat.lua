-- The combo meter's heat, 64 by 160 like its lamp (drawn 40 by 124 around the 22 by 100 groove):
-- a red-orange haze round the groove, strongest at its top, that shows more and more as
-- the meter fills. Blended, to show on the HUD's light panel too.
local w, h = 64, 160
local heat = canvas(w, h)
heat:layer({blur = 4}, function()
  heat:rounded_rect(11, 12, w - 22, h - 24, (w - 22) / 2)
  heat:fill(linear(0, 8, 0, h - 8, {{0, {1, 0.35, 0.1, 0.95}}, {0.5, {1, 0.3, 0.08, 0.6}},
                                    {1, {0.9, 0.2, 0.05, 0.25}}}))
end)
return heat
