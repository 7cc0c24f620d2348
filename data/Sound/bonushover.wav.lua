-- The pointer goes over a bonus: a soft high blip.
local s = sound(0.12)
s:play{wave = "sine", freq = 1568, length = 0.08, attack = 0.003, decay = 0.04, sustain = 0.2, release = 0.03,
       gain = 0.4}
s:play{wave = "sine", freq = 2349, length = 0.05, at = 0.02, attack = 0.002, decay = 0.03, sustain = 0,
       release = 0.02, gain = 0.15}
s:highpass(20)
return s:normalize(-3)
