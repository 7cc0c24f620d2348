-- A bonus is won: a sparkling arpeggio climbing two octaves, with vibrato and a trailing echo.
local s = sound(1.3)
local steps = {"C5", "E5", "G5", "C6", "E6", "G6", "C7"}
for i, name in ipairs(steps) do
  s:play{wave = "square", duty = 0.25, freq = note(name), length = 0.16, at = (i - 1) * 0.055,
         attack = 0.003, decay = 0.08, sustain = 0.35, release = 0.06, gain = 0.22, lowpass = 5000}
end
-- The last note rings on with a gentle vibrato.
s:play{wave = "triangle", freq = note("C7"), length = 0.55, at = 0.39, vibrato = 7, vibrato_depth = 0.25,
       attack = 0.01, decay = 0.2, sustain = 0.5, release = 0.25, gain = 0.35}
s:play{wave = "noise", seed = 21, length = 0.6, at = 0.3, attack = 0.05, decay = 0.3, sustain = 0.1,
       release = 0.2, gain = 0.07, highpass = 6000}
s:echo(0.14, 0.35, 0.4)
s:highpass(20)
s:fade(0, 0.15)
return s:normalize(-3)
