-- Shared building blocks of the game's sound effects: chimes, clinks, thumps, bursts and sweeps.
-- Each returns a finished sound that starts and ends in silence and peaks at -3 dBFS.
local sfx = {}

-- Leaves the sound ready to ship: no DC, a short fade at the end, a -3 dBFS peak.
function sfx.finish(s, tail)
  s:highpass(20)
  s:fade(0, tail or 0.05)
  return s:normalize(-3)
end

-- A bell-like chime on the given notes (frequencies), one after another `gap` apart.
function sfx.chime(s, freqs, at, gap, length, gain)
  for i, hz in ipairs(freqs) do
    local t = at + (i - 1) * gap
    s:play{wave = "sine", freq = hz, length = length, at = t, attack = 0.003, decay = length * 0.5,
           sustain = 0.15, release = length * 0.4, gain = gain}
    s:play{wave = "triangle", freq = hz * 2, length = length * 0.4, at = t, attack = 0.002,
           decay = length * 0.2, sustain = 0, release = 0.05, gain = gain * 0.25}
  end
end

-- A glassy clink: a few inharmonic partials that ring briefly.
function sfx.clink(s, hz, at, gain, ring)
  local partials = {1, 2.76, 5.4, 8.93}
  for i, p in ipairs(partials) do
    s:play{wave = "sine", freq = hz * p, length = ring / i, at = at, attack = 0.001, decay = ring / (i * 2),
           sustain = 0.1, release = ring / (i * 2), gain = gain / i}
  end
end

-- A dull thump: a sine dropping in pitch.
function sfx.thump(s, from, to, at, length, gain)
  s:play{wave = "sine", freq = from, to = to, slide = length * 0.8, length = length, at = at,
         attack = 0.002, decay = length * 0.6, sustain = 0, release = length * 0.3, gain = gain}
end

-- A burst of filtered noise.
function sfx.burst(s, seed, at, length, gain, low, high)
  s:play{wave = "noise", seed = seed, length = length, at = at, attack = 0.002, decay = length * 0.6,
         sustain = 0.1, release = length * 0.3, gain = gain, highpass = low, lowpass = high}
end

-- A sweep of one wave from one pitch to another.
function sfx.sweep(s, wave, from, to, at, length, gain, lowpass)
  s:play{wave = wave, freq = from, to = to, slide = length, length = length, at = at, attack = 0.01,
         decay = length * 0.3, sustain = 0.6, release = length * 0.3, gain = gain, lowpass = lowpass}
end

-- The combo chime of level k (1 to 20): a rising series, a semitone a level from C5, each level
-- a little brighter and fuller than the one below.
function sfx.combo(k)
  local s = sound(0.9)
  local base = note("C5") * 2 ^ ((k - 1) / 12)
  local freqs = {base, base * 1.5}
  if k >= 6 then freqs[#freqs + 1] = base * 2 end
  if k >= 12 then freqs[#freqs + 1] = base * 2.52 end
  if k >= 17 then freqs[#freqs + 1] = base * 3 end
  sfx.chime(s, freqs, 0, 0.035, 0.45, 0.4)
  s:play{wave = "noise", seed = k, length = 0.25, at = 0.02, attack = 0.01, decay = 0.15, sustain = 0,
         release = 0.08, gain = 0.03 + 0.004 * k, highpass = 7000}
  s:echo(0.09, 0.25, 0.3)
  return sfx.finish(s, 0.1)
end

-- An explosion of balls; size 1 to 6 (the number of balls removed at once, the last for six or
-- more) makes it longer, deeper and fuller.
function sfx.explosion(size)
  local length = 0.35 + 0.1 * size
  local s = sound(length + 0.1)
  sfx.thump(s, 180 - 15 * size, 40, 0, length, 0.8)
  sfx.burst(s, 30 + size, 0, length, 0.5, 200, 5000 - 450 * size)
  sfx.chime(s, {note("G5") * 2 ^ (size / 12), note("D6") * 2 ^ (size / 12)}, 0.01, 0.03, 0.3, 0.18)
  return sfx.finish(s, 0.1)
end

return sfx
