-- The menu's music: a calm 8-bar loop at 84 beats a minute over F, Dm, Bb and C: soft pads, a
-- slow bass and a bell-like arpeggio with a gentle echo. The loop's end joins its start.
local bpm = 84

local function hold(name, steps)
  return name .. string.rep(" -", steps - 1) .. " "
end

local chords = {{"F3", "A3", "C4"}, {"D3", "F3", "A3"}, {"A#2", "D3", "F3"}, {"C3", "E3", "G3"}}
local roots = {"F1", "D1", "A#0", "C1"}
local pads = {"", "", ""}
local bass, bells = "", ""
for round = 1, 2 do
  for bar = 1, 4 do
    local ch = chords[bar]
    for v = 1, 3 do
      pads[v] = pads[v] .. hold(ch[v], 16)
    end
    bass = bass .. hold(roots[bar], 8) .. hold(roots[bar], 6) .. ". . "
    local up = {}
    for i, n in ipairs(ch) do
      up[i] = n:sub(1, -2) .. (tonumber(n:sub(-1)) + 2)
    end
    bells = bells .. hold(up[1], 2) .. hold(up[2], 2) .. hold(up[3], 2) .. hold(up[2], 2) ..
            hold(up[1], 2) .. hold(up[3], 2) .. (round == 1 and ". . . . " or hold(up[2], 4))
  end
end

local music = loop{bpm = bpm, bars = 8, channels = 2, tracks = {
  {wave = "triangle", attack = 0.6, decay = 0.8, sustain = 0.7, release = 1.0, gain = 0.12, vibrato = 4,
   vibrato_depth = 0.05, pan = -0.45, pattern = pads[1]},
  {wave = "triangle", attack = 0.6, decay = 0.8, sustain = 0.7, release = 1.0, gain = 0.12, vibrato = 4.5,
   vibrato_depth = 0.05, pattern = pads[2]},
  {wave = "triangle", attack = 0.6, decay = 0.8, sustain = 0.7, release = 1.0, gain = 0.12, vibrato = 5,
   vibrato_depth = 0.05, pan = 0.45, pattern = pads[3]},
  {wave = "sine", attack = 0.02, decay = 0.4, sustain = 0.6, release = 0.3, gain = 0.35, lowpass = 500,
   pattern = bass},
}}
local lead = loop{bpm = bpm, bars = 8, channels = 2, tracks = {
  {wave = "sine", attack = 0.004, decay = 0.5, sustain = 0.1, release = 0.4, gain = 0.16, pan = 0.2,
   pattern = bells},
}}
lead:echo(60 / bpm * 0.75, 0.35, 0.35)
music:mix(lead)
music:highpass(25)
return music:normalize(-4)
