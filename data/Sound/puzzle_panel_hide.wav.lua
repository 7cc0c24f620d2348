-- The puzzle-complete panel leaves: a soft falling whoosh.
local s = sound(0.5)
s:play{wave = "noise", seed = 43, length = 0.4, attack = 0.05, decay = 0.3, sustain = 0, release = 0.05,
       gain = 0.35, highpass = 700, lowpass = 3000}
s:play{wave = "sine", freq = 800, to = 250, length = 0.35, attack = 0.02, decay = 0.25, sustain = 0.1,
       release = 0.08, gain = 0.2}
s:highpass(20)
s:fade(0, 0.1)
return s:normalize(-6)
