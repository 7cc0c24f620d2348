-- The selection bar of the menu's lists, 512 by 32 (drawn 450 by 26): a pale gold band with a
-- soft rim, translucent so the row's text stays clear.
local c = canvas(512, 32)
c:rounded_rect(2, 2, 508, 28, 12)
c:fill(linear(0, 2, 0, 30, {{0, {1, 0.93, 0.62, 0.75}}, {1, {1, 0.82, 0.38, 0.75}}}))
c:rounded_rect(2, 2, 508, 28, 12)
c:stroke("#d89a2a", 1.5)
return c
