-- The puzzle-complete panel drops in: a soft rising whoosh ending in a small bell.
local s = sound(0.7)
s:play{wave = "noise", seed = 41, length = 0.4, attack = 0.2, decay = 0.15, sustain = 0, release = 0.05,
       gain = 0.35, highpass = 900, lowpass = 4000}
s:play{wave = "sine", freq = 300, to = 900, length = 0.4, attack = 0.1, decay = 0.2, sustain = 0.2,
       release = 0.1, gain = 0.2}
s:play{wave = "triangle", freq = note("G6"), length = 0.3, at = 0.36, attack = 0.002, decay = 0.15,
       sustain = 0.2, release = 0.12, gain = 0.35}
s:highpass(20)
s:fade(0, 0.1)
return s:normalize(-6)
