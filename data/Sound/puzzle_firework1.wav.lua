-- A firework bursts: a soft thump and a crackle fading out.
local s = sound(1.2)
s:play{wave = "sine", freq = 120, to = 50, length = 0.25, attack = 0.002, decay = 0.2, sustain = 0,
       release = 0.05, gain = 0.6}
s:play{wave = "noise", seed = 51, length = 0.2, attack = 0.001, decay = 0.15, sustain = 0, release = 0.05,
       gain = 0.5, lowpass = 2500}
math.randomseed(52)
for i = 1, 24 do
  s:play{wave = "noise", seed = 60 + i, length = 0.02, at = 0.15 + math.random() * 0.8, attack = 0.001,
         decay = 0.012, sustain = 0, release = 0.006, gain = 0.25 * (1 - i / 30), highpass = 3000}
end
s:highpass(20)
s:fade(0, 0.15)
return s:normalize(-8)
