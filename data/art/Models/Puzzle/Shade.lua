-- The dimming behind the puzzle-complete panel: plain black, its strength set by the dialog.
local c = canvas(16, 16)
c:paint("#000000")
return c
