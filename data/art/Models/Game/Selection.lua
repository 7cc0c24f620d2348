-- The mark on a ball the selected one may swap with: a bright ring.
local c = canvas(64, 64)
c:layer({glow = {4, "#fff2a0", 0.9}}, function()
  c:circle(32, 32, 27)
  c:stroke("#fff6c8", 4)
end)
return c
