-- Time runs low: a two-tone warning beep, twice.
local sfx = include "lib/sfx.lua"
local s = sound(0.75)
for i = 0, 1 do
  s:play{wave = "square", duty = 0.5, freq = 988, length = 0.12, at = i * 0.34, attack = 0.005, decay = 0.05,
         sustain = 0.7, release = 0.03, gain = 0.2, lowpass = 3000}
  s:play{wave = "square", duty = 0.5, freq = 784, length = 0.12, at = i * 0.34 + 0.15, attack = 0.005,
         decay = 0.05, sustain = 0.7, release = 0.03, gain = 0.2, lowpass = 3000}
end
return sfx.finish(s)
