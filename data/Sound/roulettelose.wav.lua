-- The roulette lands on nothing: a good-humoured "wah-wah" of two falling notes.
local sfx = include "lib/sfx.lua"
local s = sound(1.0)
s:play{wave = "saw", freq = note("D4"), to = note("C#4"), slide = 0.3, length = 0.35, attack = 0.03, decay = 0.1,
       sustain = 0.6, release = 0.08, gain = 0.3, lowpass = 1200}
s:play{wave = "saw", freq = note("C4"), to = note("A3"), slide = 0.5, length = 0.55, at = 0.4, attack = 0.03,
       decay = 0.1, sustain = 0.6, release = 0.15, gain = 0.3, lowpass = 1100, vibrato = 6, vibrato_depth = 0.3}
return sfx.finish(s, 0.15)
