-- A ray springs up between two counter balls: a rising hum with a shimmer.
local sfx = include "lib/sfx.lua"
local s = sound(0.9)
s:play{wave = "saw", freq = 220, to = 660, slide = 0.6, length = 0.8, attack = 0.1, decay = 0.3, sustain = 0.6,
       release = 0.25, gain = 0.25, lowpass = 2500, vibrato = 9, vibrato_depth = 0.2}
s:play{wave = "sine", freq = 1320, to = 1980, slide = 0.6, length = 0.7, at = 0.1, attack = 0.1, decay = 0.3,
       sustain = 0.4, release = 0.2, gain = 0.15, vibrato = 7, vibrato_depth = 0.3}
return sfx.finish(s, 0.15)
