-- The test scene's full-screen backdrop: one plain deep blue, so every element drawn over it
-- stands out and the end-to-end test can tell it from them.
local c = canvas(16, 16)
c:paint("#141c30")
return c
