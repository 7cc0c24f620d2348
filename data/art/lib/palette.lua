-- The seven ball colours, in the order of the game's colour numbers 0 to 6, as base tones, and
-- the tones of their shadowed sides (a yellow darkens towards amber, not olive).
local colour = include "colour.lua"

local palette = {
  colour.hex("#e8202a"), -- 0 red
  colour.hex("#2cc23a"), -- 1 green
  colour.hex("#2a6cf0"), -- 2 blue
  colour.hex("#f6cc1c"), -- 3 yellow
  colour.hex("#a53ee0"), -- 4 purple
  colour.hex("#ff7a14"), -- 5 orange
  colour.hex("#1ec8d8"), -- 6 cyan
}

palette.shade = {}
for i, base in ipairs(palette) do
  palette.shade[i] = colour.darken(base, 0.62)
end
palette.shade[4] = colour.hex("#9a4a00")
palette.shade[6] = colour.hex("#8a2a00")

return palette
