-- The roulette starts to spin: a ratchet of clicks slowing down over a whirr.
local sfx = include "lib/sfx.lua"
local s = sound(1.6)
local t = 0
local gap = 0.035
while t < 1.35 do
  sfx.burst(s, 81, t, 0.015, 0.4, 2500, 9000)
  t = t + gap
  gap = gap * 1.08
end
s:play{wave = "triangle", freq = 330, to = 180, slide = 1.2, length = 1.3, attack = 0.05, decay = 0.5,
       sustain = 0.3, release = 0.3, gain = 0.12, lowpass = 1500}
return sfx.finish(s, 0.15)
