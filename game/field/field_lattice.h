// The play field's lattice: 32 by 32 cells of pitch 25.6, a square turned by 45 degrees about the
// field's origin. Header-only and free of the game's types, so that the data tools that place and
// check levels use the very geometry the field draws with.
#pragma once

#include <cmath>

namespace field_lattice
{

constexpr float kPitch = 25.6f;     // distance of two lattice neighbours
constexpr float kHalfPitch = 12.8f; // half of it
constexpr float kHalfSide = 409.6f; // half the side of the turned square

// The screen centre of cell (row, column) of a field whose origin is (originX, originY).
inline void CellCentre(int row, int column, float originX, float originY, float& x, float& y)
{
    const float r = kPitch * static_cast<float>(row) + kHalfPitch - kHalfSide;
    const float c = kPitch * static_cast<float>(column) + kHalfPitch - kHalfSide;
    const float cs = std::cos(3.14159265358979f / 4.0f);
    const float sn = std::sin(3.14159265358979f / 4.0f);
    x = c * cs - r * sn + originX;
    y = r * cs + c * sn + originY;
}

} // namespace field_lattice
