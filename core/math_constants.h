// Constant vectors shared by the engine's math.
#pragma once

#include "platform/vec.h"

inline constexpr plat::Vec2 g_vZero2{0.0f, 0.0f};
inline constexpr plat::Vec2 g_vUnitX2{1.0f, 0.0f};
inline constexpr plat::Vec2 g_vUnitY2{0.0f, 1.0f};
inline constexpr plat::Vec3 g_vZero{0.0f, 0.0f, 0.0f};
inline constexpr plat::Vec3 g_vUnitX{1.0f, 0.0f, 0.0f};
inline constexpr plat::Vec3 g_vUnitY{0.0f, 1.0f, 0.0f};
inline constexpr plat::Vec3 g_vUnitZ{0.0f, 0.0f, 1.0f};
