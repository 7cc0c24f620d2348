// A 2D segment with its infinite line, and the intersection tests of the play field's meshes.
#pragma once

#include "platform/vec.h"

class CLine2D
{
  public:
    CLine2D() = default;
    CLine2D(const plat::Vec2& start, const plat::Vec2& end) { Set(start, end); }

    void Set(const plat::Vec2& start, const plat::Vec2& end);
    // Unsigned distance of a point from the infinite line.
    float Distance(const plat::Vec2& p) const;

    float dx = 0, dy = 0; // end - start
    float ux = 0, uy = 0; // unit direction; zero for a degenerate segment
    float length = 0;
    float sx = 0, sy = 0; // start
    float ex = 0, ey = 0; // end
    float nx = 0, ny = 0; // unit normal (uy, -ux)
    float c = 0;          // nx * x + ny * y + c is a point's signed distance
};

// Intersection of the infinite lines through a and b: false when they are parallel. `ta` and
// `tb` are the parameters along a and b (0 at the start, 1 at the end).
bool IntersectLines(const CLine2D& a, const CLine2D& b, plat::Vec2* point, float* ta, float* tb);
// As IntersectLines, but also false when the crossing lies outside either segment; touching at
// an end point counts.
bool IntersectSegments(const CLine2D& a, const CLine2D& b, plat::Vec2* point, float* ta, float* tb);
