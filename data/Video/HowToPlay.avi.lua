-- The how-to-play film of the help pages: a swap that lines up three balls, which vanish while
-- new ones drop in (drawn by art/lib/howtoplay.lua). 256 by 96, 15 pictures a second, no sound.
local film = include "../art/lib/howtoplay.lua"
return {width = film.width, height = film.height, fps = film.fps, frames = film.frames, frame = film.frame}
