// The program's one random generator, with the classic 15-bit range 0..32767. Every random
// choice of the game draws from it, so a seeded run repeats exactly.
#pragma once

#include <cstdint>

namespace plat
{

constexpr int kRandomMax = 32767;

void SeedRandom(std::uint32_t seed);
// Next value in 0..kRandomMax: state = state * 214013 + 2531011; value = (state >> 16) & 0x7FFF.
int Random();

} // namespace plat
