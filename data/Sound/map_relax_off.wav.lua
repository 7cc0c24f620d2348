-- Relax mode ends: a soft two-note chime, down then up, as the menu comes back.
local s = sound(0.7)
s:play{wave = "sine", freq = note("G5"), length = 0.18, attack = 0.004, decay = 0.15, sustain = 0.2, release = 0.1,
       gain = 0.45}
s:play{wave = "sine", freq = note("C6"), length = 0.3, attack = 0.004, decay = 0.25, sustain = 0.2, release = 0.15,
       gain = 0.45, at = 0.12}
s:fade(0.002, 0.2)
return s:normalize(-6)
