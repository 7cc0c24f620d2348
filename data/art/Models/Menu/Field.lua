-- The text field of the new player's form, 256 by 48 (drawn 240 by 40): a white rounded box with
-- a sunken shade at its top and a blue rim.
local c = canvas(256, 48)
c:rounded_rect(3, 3, 250, 42, 12)
c:fill(linear(0, 3, 0, 45, {"#e4ecf8", "#ffffff"}))
c:rounded_rect(3, 3, 250, 42, 12)
c:stroke("#3d5f8e", 2)
c:rounded_rect(6, 6, 244, 10, 5)
c:fill({0.05, 0.1, 0.25, 0.12})
return c
