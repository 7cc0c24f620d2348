-- A second of time left turns into points: a short bright tick.
local s = sound(0.08)
s:play{wave = "square", duty = 0.25, freq = 1760, length = 0.05, attack = 0.002, decay = 0.03, sustain = 0.2,
       release = 0.02, gain = 0.25, lowpass = 6000}
s:highpass(20)
return s:normalize(-3)
