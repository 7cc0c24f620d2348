-- The cards of levels 61 to 65: a 5 by 4 atlas, each card a piece of the picture of
-- "Puzzle13" in a card's frame (card i is the piece of column i mod 5, row i div 5).
local cards = include "../../lib/cards.lua"
return cards.atlas(13)
