-- A line of balls is matched: a bright rising chime of a major chord, with a short echo.
local s = sound(0.9)
local notes = {note("C6"), note("E6"), note("G6"), note("C7")}
for i, hz in ipairs(notes) do
  local at = (i - 1) * 0.045
  s:play{wave = "sine", freq = hz, length = 0.5, at = at,
         attack = 0.003, decay = 0.25, sustain = 0.15, release = 0.2, gain = 0.45}
  -- A quiet octave above gives the chime its glassy edge.
  s:play{wave = "triangle", freq = hz * 2, length = 0.2, at = at,
         attack = 0.002, decay = 0.1, sustain = 0, release = 0.05, gain = 0.12}
end
s:echo(0.11, 0.3, 0.35)
s:highpass(20)
s:fade(0, 0.1)
return s:normalize(-3)
