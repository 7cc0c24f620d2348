-- The world map's building jingles: building i plays its own short tune of four notes, picked
-- from a major pentatonic scale by i, in one of four timbres, with a soft echo. Tunes rise for
-- the early buildings and climb higher as the world grows.
local jingle = {}

local scale = {"C", "D", "E", "G", "A"}
local voices = {
  {wave = "sine", attack = 0.005, decay = 0.3, sustain = 0.2, release = 0.2, gain = 0.5},
  {wave = "triangle", attack = 0.005, decay = 0.25, sustain = 0.3, release = 0.2, gain = 0.55},
  {wave = "square", duty = 0.3, attack = 0.004, decay = 0.15, sustain = 0.2, release = 0.15, gain = 0.18,
   lowpass = 2500},
  {wave = "saw", attack = 0.01, decay = 0.2, sustain = 0.3, release = 0.2, gain = 0.2, lowpass = 1800},
}

local function name(step)
  local octave = 4 + math.floor(step / 5)
  return scale[step % 5 + 1] .. octave
end

function jingle.make(i)
  local s = sound(1.3)
  local v = voices[(i - 1) % 4 + 1]
  local base = math.floor((i - 1) / 4)         -- 0 .. 4: later buildings sound higher
  local shape = {{0, 2, 4, 7}, {0, 4, 2, 5}, {2, 0, 4, 6}, {0, 3, 5, 8}, {4, 2, 0, 5}}
  local steps = shape[(i - 1) % 5 + 1]
  for k, step in ipairs(steps) do
    local voice = {}
    for key, value in pairs(v) do voice[key] = value end
    voice.freq = note(name(base + step))
    voice.length = k == #steps and 0.5 or 0.16
    voice.at = (k - 1) * 0.14
    s:play(voice)
  end
  s:echo(0.18, 0.3, 0.25)
  s:fade(0.002, 0.3)
  s:highpass(40)
  return s:normalize(-5)
end

return jingle
