// Seeded 2D noise for textures and clouds: value noise and Perlin gradient noise, alone or
// summed over octaves. The same seed gives the same values on every machine.
#pragma once

#include <array>
#include <cstdint>

class ArtNoise
{
  public:
    enum class Kind
    {
        Value,
        Perlin
    };

    explicit ArtNoise(std::uint32_t seed);

    // One octave at (x, y), in 0..1; the lattice has a spacing of 1.
    double Value(double x, double y) const;
    double Perlin(double x, double y) const;
    // Octaves of the kind, each of twice the frequency and half the weight of the one before,
    // in 0..1.
    double Fractal(Kind kind, double x, double y, int octaves) const;

  private:
    int Hash(int x, int y) const { return m_Perm[(m_Perm[x & 255] + y) & 255]; }

    std::array<std::uint8_t, 256> m_Perm;
};
