-- The HUD's column down the left side of the game screen, 160 by 480, drawn 12 in from the left
-- and top of a 188 by 508 canvas: its soft shadow fades out inside the picture instead of
-- stopping at the picture's edges, and the picture's edges stay clear.
local hud = include "../../../lib/hud.lua"
local c = canvas(188, 508)
c:translate(12, 12)
hud.panel(c, 160, 480)
return c
