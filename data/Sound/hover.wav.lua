-- The pointer comes over a button: a soft, rising two-note chime.
local s = sound(0.16)
s:play{wave = "sine", freq = 880, length = 0.06, attack = 0.003, decay = 0.05, sustain = 0, release = 0.01, gain = 0.5}
s:play{wave = "sine", freq = 1320, at = 0.045, length = 0.1, attack = 0.003, decay = 0.09, sustain = 0,
       release = 0.01, gain = 0.45}
s:highpass(20)
return s:normalize(-9)
