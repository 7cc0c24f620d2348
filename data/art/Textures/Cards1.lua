-- The cards of levels 1 to 5: the meadow picture cut into 20 cards (5 by 4, 320 by 352).
local cards = include "../lib/cards.lua"
return cards.atlas(cards.meadow)
