-- Two balls trade places: a quick chirp up and back down over a soft whoosh of air.
local s = sound(0.24)
s:play{wave = "triangle", freq = 440, to = 780, length = 0.13,
       attack = 0.004, decay = 0.06, sustain = 0.5, release = 0.05, gain = 0.6}
s:play{wave = "triangle", freq = 780, to = 520, length = 0.14, at = 0.07,
       attack = 0.004, decay = 0.06, sustain = 0.4, release = 0.06, gain = 0.35}
s:play{wave = "noise", seed = 11, length = 0.2, attack = 0.05, decay = 0.1, sustain = 0, release = 0.05,
       gain = 0.3, highpass = 700, lowpass = 3000}
s:highpass(20)
return s:normalize(-3)
