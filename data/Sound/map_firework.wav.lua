-- A firework bursts: a thump and a crackle that fades.
local s = sound(0.9)
s:play{wave = "sine", freq = 140, to = 50, slide = 0.15, length = 0.2, attack = 0.002, decay = 0.15, sustain = 0,
       release = 0.05, gain = 0.6}
for k = 0, 14 do
  s:play{wave = "noise", seed = 40 + k, length = 0.03, attack = 0.001, decay = 0.025, sustain = 0, release = 0.005,
         gain = 0.25 - k * 0.014, highpass = 2000, at = 0.08 + k * 0.045 + (k % 3) * 0.01}
end
s:fade(0.001, 0.2)
s:highpass(30)
return s:normalize(-8)
