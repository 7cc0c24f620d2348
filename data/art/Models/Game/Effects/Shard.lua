-- A broken piece of a tile or a lock, 32 by 32: an angular white flake, lit on one face and
-- shaded on the other, with a bright edge. White, so the shard models tint it gold, silver or
-- steel.
local c = canvas(32, 32)
c:polygon{4, 9, 17, 2, 29, 13, 22, 28, 9, 24}
c:fill(linear(4, 2, 29, 28, {{0, {1, 1, 1, 1}}, {0.45, {0.86, 0.86, 0.86, 1}}, {1, {0.55, 0.55, 0.55, 1}}}))
c:polygon{17, 2, 29, 13, 16, 15}
c:fill({1, 1, 1, 0.55})
c:polygon{4, 9, 17, 2, 29, 13, 22, 28, 9, 24}
c:stroke({1, 1, 1, 0.9}, 1.2)
return c
