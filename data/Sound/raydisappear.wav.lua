-- A ray fades away: a falling hum.
local sfx = include "lib/sfx.lua"
local s = sound(0.8)
s:play{wave = "saw", freq = 660, to = 180, slide = 0.6, length = 0.7, attack = 0.02, decay = 0.3, sustain = 0.5,
       release = 0.25, gain = 0.25, lowpass = 2200, vibrato = 9, vibrato_depth = 0.2}
return sfx.finish(s, 0.15)
