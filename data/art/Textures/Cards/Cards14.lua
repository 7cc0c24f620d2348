-- The cards of levels 66 to 70: a 5 by 4 atlas, each card a piece of the picture of
-- "Puzzle14" in a card's frame (card i is the piece of column i mod 5, row i div 5).
local cards = include "../../lib/cards.lua"
return cards.atlas(14)
