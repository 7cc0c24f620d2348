-- Balls drop into place: a falling "plop" landing on a soft wooden knock.
local s = sound(0.3)
s:play{wave = "sine", freq = 620, to = 170, slide = 0.12, length = 0.2,
       attack = 0.003, decay = 0.12, sustain = 0.2, release = 0.06, gain = 0.7}
s:play{wave = "triangle", freq = 140, to = 90, length = 0.12, at = 0.1,
       attack = 0.002, decay = 0.07, sustain = 0, release = 0.04, gain = 0.5}
s:play{wave = "noise", seed = 3, length = 0.04, at = 0.1, attack = 0.001, decay = 0.02, sustain = 0,
       release = 0.015, gain = 0.2, lowpass = 1800}
s:highpass(20)
return s:normalize(-3)
