-- The exchange hint arrow: a white arrow with a soft glow, pointing right.
local c = canvas(64, 32)
c:layer({glow = {3, "#80d0ff", 0.9}}, function()
  c:polygon{4, 11, 40, 11, 40, 4, 60, 16, 40, 28, 40, 21, 4, 21}
  c:fill("#ffffff")
end)
return c
