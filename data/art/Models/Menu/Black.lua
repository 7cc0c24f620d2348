-- The intro's black ground, under the screens as they fade.
local c = canvas(8, 8)
c:paint("#000000")
return c
