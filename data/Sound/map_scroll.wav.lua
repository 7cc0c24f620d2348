-- The world map scrolls: a soft airy whoosh, replayed while the scrolling goes on.
local s = sound(0.6)
s:play{wave = "noise", seed = 21, length = 0.55, attack = 0.15, decay = 0.2, sustain = 0.5, release = 0.2,
       gain = 0.5, lowpass = 1200, highpass = 300}
s:fade(0.05, 0.15)
return s:normalize(-12)
