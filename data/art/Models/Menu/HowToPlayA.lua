-- A texture the how-to-play film plays into (see art/lib/howtoplay.lua), 256 by 96: the film's
-- first picture, shown until the film's pictures come.
local film = include "../../lib/howtoplay.lua"
return film.frame(0)
