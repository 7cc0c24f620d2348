// The shapes of the ruled levels' fields: fourteen families, each brought in by a breather level,
// drawn at a size (the side of the bounding square of lattice cells).
#pragma once

#include "tools/level_layout.h"

#include <array>

class CLevelShapes
{
  public:
    static constexpr int kSize = CLevelLayout::kSize;
    using tShape = std::array<std::array<bool, kSize>, kSize>;

    static int Count();
    // "a diamond", "an octagon", ...: how a level's description names its shape.
    static const char* Name(int family);
    // The breather level that brings the family in.
    static int FirstLevel(int family);
    // The cells of `family` at size `side` (7..12), from the lattice's first row and column.
    static tShape Make(int family, int side);
};
