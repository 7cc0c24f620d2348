-- A button is pressed: a short, soft tick.
local s = sound(0.06)
s:play{wave = "sine", freq = 1700, to = 1100, length = 0.035,
       attack = 0.001, decay = 0.02, sustain = 0.1, release = 0.01, gain = 0.6}
s:play{wave = "noise", seed = 5, length = 0.012, attack = 0.0005, decay = 0.006, sustain = 0, release = 0.004,
       gain = 0.25, highpass = 2500}
s:highpass(20)
return s:normalize(-6)
