-- The level loops' one arrangement: a 16-bar loop over four chords, one a bar. Bars 1 to 8 carry
-- the melody, bars 9 to 16 an arpeggio; drums, bass and pads run throughout, and the loop's end
-- joins its start (tails past the end sound at its start). A recipe gives its tempo, chords, bass
-- roots and fifths, and the melody of its first eight bars (sixteenth steps); eight bars of rest
-- follow the melody here.
return function(song)
  local bpm = song.bpm
  -- A note held for a number of sixteenth steps.
  local function hold(name, steps)
    return name .. string.rep(" -", steps - 1) .. " "
  end

  local function rest(steps)
    return string.rep(". ", steps)
  end

  -- Four chords, one bar each.
  local chords, roots, fifths = song.chords, song.roots, song.fifths

  local pads = {"", "", ""}
  local bass = ""
  for bar = 1, 4 do
    for voice = 1, 3 do
      pads[voice] = pads[voice] .. hold(chords[bar][voice], 16)
    end
    local r, f = roots[bar], fifths[bar]
    bass = bass .. hold(r, 2) .. ". " .. r .. " . . " .. hold(r, 2) .. ". " .. r .. " . " .. f .. " . . . "
  end
  -- The arpeggio runs the chord tones up and down in sixteenths, an octave above the pads.
  local function arpeggio(chord)
    local up = {}
    for i, name in ipairs(chord) do
      up[i] = name:sub(1, -2) .. (tonumber(name:sub(-1)) + 1)
    end
    local top = up[1]:sub(1, -2) .. (tonumber(up[1]:sub(-1)) + 1)
    local run = {up[1], up[2], up[3], top, up[3], up[2], up[1], up[2], up[3], top, up[3], up[2], up[1], up[2], up[3], up[2]}
    return table.concat(run, " ") .. " "
  end
  local arp = rest(16 * 8)
  for bar = 1, 8 do
    arp = arp .. arpeggio(chords[(bar - 1) % 4 + 1])
  end

  local melody = song.melody .. rest(16 * 8)

  local music = loop{bpm = bpm, bars = 16, channels = 2, tracks = {
    -- Drums: a kick on every beat, a snare on two and four, open hats between.
    {wave = "sine", freq = 150, to = 45, slide = 0.09, attack = 0.001, decay = 0.22, sustain = 0,
     release = 0.05, gain = 0.9, pattern = "X . . . x . . . X . . . x . . ."},
    {wave = "noise", seed = 2, attack = 0.001, decay = 0.12, sustain = 0, release = 0.05, gain = 0.35,
     highpass = 1200, lowpass = 9000, pan = 0.05, pattern = ". . . . X . . . . . . . X . . x"},
    {wave = "noise", seed = 9, attack = 0.001, decay = 0.04, sustain = 0, release = 0.02, gain = 0.16,
     highpass = 7000, pan = 0.35, pattern = ". . x . . . x . . . x . . . x x"},
    -- Bass: a filtered saw on the roots and fifths.
    {wave = "saw", attack = 0.004, decay = 0.15, sustain = 0.6, release = 0.06, gain = 0.32, lowpass = 700,
     pattern = bass},
    -- Pads: slow soft chords spread across the stereo field.
    {wave = "triangle", attack = 0.25, decay = 0.4, sustain = 0.7, release = 0.6, gain = 0.1, vibrato = 4.5,
     vibrato_depth = 0.06, pan = -0.5, pattern = pads[1]},
    {wave = "triangle", attack = 0.25, decay = 0.4, sustain = 0.7, release = 0.6, gain = 0.1, vibrato = 5,
     vibrato_depth = 0.06, pattern = pads[2]},
    {wave = "triangle", attack = 0.25, decay = 0.4, sustain = 0.7, release = 0.6, gain = 0.1, vibrato = 5.5,
     vibrato_depth = 0.06, pan = 0.5, pattern = pads[3]},
    -- The arpeggio of the second half: short plucked squares.
    {wave = "square", duty = 0.3, attack = 0.002, decay = 0.08, sustain = 0.2, release = 0.05, gain = 0.09,
     lowpass = 4000, pan = 0.3, pattern = arp},
  }}

  -- The melody on its own track, so its echo (three sixteenths late) trails it alone.
  local lead = loop{bpm = bpm, bars = 16, channels = 2, tracks = {
    {wave = "square", duty = 0.4, attack = 0.01, decay = 0.1, sustain = 0.6, release = 0.12, gain = 0.16,
     vibrato = 5.5, vibrato_depth = 0.12, lowpass = 3500, pan = -0.15, pattern = melody},
  }}
  lead:echo(60 / bpm * 0.75, 0.3, 0.35)
  music:mix(lead)

  -- Remove any DC the shapes left, and leave headroom for the encoder.
  music:highpass(25)
  return music:normalize(-3)
end
