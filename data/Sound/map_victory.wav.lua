-- The victory: a bright fanfare of rising brass-like chords over a drum roll, ending on a long
-- major chord with a shimmer.
local s = sound(6.5, 2)
local brass = {wave = "saw", attack = 0.02, decay = 0.2, sustain = 0.7, release = 0.3, gain = 0.09, lowpass = 2200,
               vibrato = 5, vibrato_depth = 0.06}
local chords = {{"C4", "E4", "G4"}, {"F4", "A4", "C5"}, {"G4", "B4", "D5"}, {"C5", "E5", "G5", "C6"}}
local times = {0, 0.45, 0.9, 1.5}
local lengths = {0.4, 0.4, 0.55, 4.2}
for k, chord in ipairs(chords) do
  for j, n in ipairs(chord) do
    local v = {}
    for key, value in pairs(brass) do v[key] = value end
    v.freq = note(n)
    v.length = lengths[k]
    v.at = times[k]
    v.pan = (j - 2) * 0.35
    s:play(v)
  end
end
for k = 0, 13 do
  s:play{wave = "noise", seed = 11 + k, length = 0.06, attack = 0.001, decay = 0.05, sustain = 0, release = 0.01,
         gain = 0.12 + k * 0.01, lowpass = 1800, at = k * 0.1}
end
for k = 0, 11 do
  s:play{wave = "sine", freq = note("C6") * (1 + (k % 4) * 0.25), length = 0.25, attack = 0.005, decay = 0.2,
         sustain = 0, release = 0.05, gain = 0.08, pan = (k % 3 - 1) * 0.6, at = 1.6 + k * 0.3}
end
s:echo(0.25, 0.3, 0.25)
s:fade(0.005, 1.2)
s:highpass(30)
return s:normalize(-4)
