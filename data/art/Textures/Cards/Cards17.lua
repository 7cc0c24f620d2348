-- The cards of levels 81 to 85: a 5 by 4 atlas, each card a piece of the picture of
-- "Puzzle17" in a card's frame (card i is the piece of column i mod 5, row i div 5).
local cards = include "../../lib/cards.lua"
return cards.atlas(17)
