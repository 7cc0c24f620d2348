-- The world map's music: a light 8-bar loop at 96 beats a minute over C, Am, F and G: plucked
-- chords, a walking bass and a whistled tune with a soft echo. The loop's end joins its start.
local bpm = 96

local function hold(name, steps)
  return name .. string.rep(" -", steps - 1) .. " "
end

local chords = {{"C4", "E4", "G4"}, {"A3", "C4", "E4"}, {"F3", "A3", "C4"}, {"G3", "B3", "D4"}}
local roots = {"C2", "A1", "F1", "G1"}
local fifths = {"G2", "E2", "C2", "D2"}
local plucks = {"", "", ""}
local bass, tune = "", ""
local tunes = {
  {"E5", "G5", "C6", "G5"}, {"E5", "C5", "A4", "C5"}, {"F5", "A5", "C6", "A5"}, {"G5", "F5", "D5", "B4"},
}
for round = 1, 2 do
  for bar = 1, 4 do
    local ch = chords[bar]
    for v = 1, 3 do
      plucks[v] = plucks[v] .. (". " .. hold(ch[v], 3)):rep(4)
    end
    bass = bass .. hold(roots[bar], 4) .. hold(fifths[bar], 4) .. hold(roots[bar], 4) .. hold(fifths[bar], 4)
    local t = tunes[bar]
    if round == 1 then
      tune = tune .. hold(t[1], 4) .. hold(t[2], 4) .. hold(t[3], 6) .. ". . "
    else
      tune = tune .. hold(t[4], 4) .. hold(t[3], 2) .. hold(t[2], 2) .. hold(t[1], 8)
    end
  end
end

local music = loop{bpm = bpm, bars = 8, channels = 2, tracks = {
  {wave = "triangle", attack = 0.005, decay = 0.25, sustain = 0.1, release = 0.15, gain = 0.12, pan = -0.4,
   pattern = plucks[1]},
  {wave = "triangle", attack = 0.005, decay = 0.25, sustain = 0.1, release = 0.15, gain = 0.12, pattern = plucks[2]},
  {wave = "triangle", attack = 0.005, decay = 0.25, sustain = 0.1, release = 0.15, gain = 0.12, pan = 0.4,
   pattern = plucks[3]},
  {wave = "sine", attack = 0.01, decay = 0.3, sustain = 0.5, release = 0.2, gain = 0.35, lowpass = 400,
   pattern = bass},
}}
local lead = loop{bpm = bpm, bars = 8, channels = 2, tracks = {
  {wave = "sine", attack = 0.03, decay = 0.2, sustain = 0.6, release = 0.2, gain = 0.14, vibrato = 5.5,
   vibrato_depth = 0.12, pan = 0.15, pattern = tune},
}}
lead:echo(60 / bpm * 0.5, 0.3, 0.3)
music:mix(lead)
music:highpass(25)
return music:normalize(-4)
