-- The field's border band: gold, lit along its length.
local c = canvas(32, 32)
c:rect(0, 0, 32, 32)
c:fill(linear(0, 0, 0, 32, {"#fff0a0", "#d8a030", "#805010"}))
return c
