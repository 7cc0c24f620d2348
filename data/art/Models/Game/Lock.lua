-- The lock over a locked ball: a steel shackle and body with a keyhole.
local c = canvas(64, 64)
c:layer({shadow = {dx = 1, dy = 2, blur = 2, colour = {0, 0, 0, 0.6}}}, function()
  c:arc(32, 28, 11, math.pi, 2 * math.pi)
  c:stroke("#c8ccd4", 5)
  c:rounded_rect(16, 28, 32, 24, 5)
  c:fill(linear(16, 28, 48, 52, {"#f0f2f6", "#8a92a0", "#505866"}))
  c:circle(32, 37, 4)
  c:fill("#202430")
  c:rect(30, 38, 4, 8)
  c:fill("#202430")
end)
return c
