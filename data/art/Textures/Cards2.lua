-- The cards of levels 6 to 10: the sunset picture cut into 20 cards (5 by 4, 320 by 352).
local cards = include "../lib/cards.lua"
return cards.atlas(cards.sunset)
