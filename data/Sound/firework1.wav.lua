-- A firework of the celebration: a whistle climbing, then a pop and a crackle (1 of 2).
local sfx = include "lib/sfx.lua"
local s = sound(1.6)
s:play{wave = "sine", freq = 1300, to = 2700, slide = 0.55, length = 0.6, attack = 0.05,
       decay = 0.2, sustain = 0.5, release = 0.05, gain = 0.15}
sfx.thump(s, 120, 50, 0.6, 0.3, 0.7)
sfx.burst(s, 111, 0.6, 0.25, 0.5, 300, 6000)
for i = 0, 9 do
  sfx.burst(s, 130 + i, 0.75 + i * 0.07 + (i % 3) * 0.013, 0.03, 0.2, 3000, 11000)
end
return sfx.finish(s, 0.15)
