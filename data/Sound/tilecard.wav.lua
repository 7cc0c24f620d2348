-- A card tile gives up its card: a flutter of paper and a bright rising chime.
local sfx = include "lib/sfx.lua"
local s = sound(0.8)
for i = 0, 5 do
  sfx.burst(s, 10 + i, i * 0.035, 0.04, 0.25, 1500, 6000)
end
sfx.chime(s, {note("E6"), note("A6"), note("E7")}, 0.08, 0.06, 0.4, 0.35)
return sfx.finish(s)
