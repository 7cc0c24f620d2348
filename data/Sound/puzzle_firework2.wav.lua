-- A firework whistles up and bursts.
local s = sound(1.1)
s:play{wave = "sine", freq = 1400, to = 2600, length = 0.35, attack = 0.05, decay = 0.2, sustain = 0.3,
       release = 0.05, gain = 0.18}
s:play{wave = "sine", freq = 110, to = 45, length = 0.3, at = 0.35, attack = 0.002, decay = 0.25, sustain = 0,
       release = 0.05, gain = 0.6}
s:play{wave = "noise", seed = 71, length = 0.5, at = 0.35, attack = 0.001, decay = 0.35, sustain = 0,
       release = 0.1, gain = 0.45, lowpass = 3500}
s:highpass(20)
s:fade(0, 0.15)
return s:normalize(-8)
