-- The intro film's jingle: a bright rising chord as the balls fly in, a shimmer as the ring
-- closes and a warm low note under the name. 2.4 seconds, ending in silence.
local s = sound(2.4)
for i, name in ipairs({"G4", "C5", "E5", "G5"}) do
  s:play{wave = "triangle", freq = note(name), length = 0.5, at = 0.12 * (i - 1), attack = 0.01, decay = 0.2,
         sustain = 0.4, release = 0.2, gain = 0.22}
end
s:play{wave = "square", duty = 0.25, freq = note("C6"), length = 0.7, at = 0.9, vibrato = 6, vibrato_depth = 0.2,
       attack = 0.02, decay = 0.3, sustain = 0.3, release = 0.3, gain = 0.12, lowpass = 4000}
s:play{wave = "noise", seed = 7, length = 0.5, at = 0.95, attack = 0.05, decay = 0.25, sustain = 0.1,
       release = 0.2, gain = 0.05, highpass = 7000}
s:play{wave = "sine", freq = note("C3"), length = 1.0, at = 1.3, attack = 0.08, decay = 0.4, sustain = 0.5,
       release = 0.5, gain = 0.4}
s:echo(0.18, 0.3, 0.35)
s:highpass(20)
s:fade(0, 0.3)
return s:normalize(-3)
