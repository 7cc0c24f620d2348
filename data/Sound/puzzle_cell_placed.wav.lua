-- A piece of the picture puzzle lands at home: a bright two-note chime.
local s = sound(0.7)
s:play{wave = "triangle", freq = note("E6"), length = 0.25, attack = 0.002, decay = 0.12, sustain = 0.3,
       release = 0.1, gain = 0.45}
s:play{wave = "triangle", freq = note("B6"), length = 0.4, at = 0.08, attack = 0.002, decay = 0.2, sustain = 0.3,
       release = 0.15, gain = 0.4, vibrato = 6, vibrato_depth = 0.15}
s:echo(0.12, 0.3, 0.3)
s:highpass(20)
s:fade(0, 0.1)
return s:normalize(-6)
