-- A picture puzzle is solved: a quick rising run of bells ending on a bright chord.
local s = sound(1.8, 2)
local run = {"C5", "E5", "G5", "C6"}
for k, n in ipairs(run) do
  s:play{wave = "sine", freq = note(n), length = 0.2, attack = 0.003, decay = 0.18, sustain = 0.2, release = 0.1,
         gain = 0.35, pan = (k - 2.5) * 0.3, at = (k - 1) * 0.09}
end
for j, n in ipairs({"C5", "E5", "G5"}) do
  s:play{wave = "triangle", freq = note(n), length = 0.8, attack = 0.01, decay = 0.4, sustain = 0.4, release = 0.4,
         gain = 0.22, pan = (j - 2) * 0.4, at = 0.4}
end
s:echo(0.15, 0.3, 0.3)
s:fade(0.002, 0.4)
s:highpass(40)
return s:normalize(-4)
