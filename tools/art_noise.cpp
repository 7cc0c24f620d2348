#include "tools/art_noise.h"

#include <algorithm>
#include <cmath>

namespace
{

double Fade(double t)
{
    return t * t * t * (t * (t * 6 - 15) + 10);
}

double Lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

// The dot product of one of eight unit-ish gradient directions with (x, y).
double Gradient(int hash, double x, double y)
{
    switch (hash & 7)
    {
    case 0:
        return x + y;
    case 1:
        return -x + y;
    case 2:
        return x - y;
    case 3:
        return -x - y;
    case 4:
        return x;
    case 5:
        return -x;
    case 6:
        return y;
    default:
        return -y;
    }
}

} // namespace

ArtNoise::ArtNoise(std::uint32_t seed)
{
    for (int i = 0; i < 256; ++i)
        m_Perm[i] = static_cast<std::uint8_t>(i);
    // Fisher-Yates over the same generator formula as the game's, so a seed means one table.
    std::uint32_t state = seed;
    for (int i = 255; i > 0; --i)
    {
        state = state * 214013u + 2531011u;
        const int j = static_cast<int>(((state >> 16) & 0x7FFFu) % static_cast<std::uint32_t>(i + 1));
        std::swap(m_Perm[i], m_Perm[j]);
    }
}

double ArtNoise::Value(double x, double y) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double u = Fade(x - fx), v = Fade(y - fy);
    auto at = [this](int px, int py) { return Hash(px, py) / 255.0; };
    return Lerp(Lerp(at(ix, iy), at(ix + 1, iy), u), Lerp(at(ix, iy + 1), at(ix + 1, iy + 1), u), v);
}

double ArtNoise::Perlin(double x, double y) const
{
    const double fx = std::floor(x), fy = std::floor(y);
    const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
    const double dx = x - fx, dy = y - fy;
    const double u = Fade(dx), v = Fade(dy);
    const double n00 = Gradient(Hash(ix, iy), dx, dy);
    const double n10 = Gradient(Hash(ix + 1, iy), dx - 1, dy);
    const double n01 = Gradient(Hash(ix, iy + 1), dx, dy - 1);
    const double n11 = Gradient(Hash(ix + 1, iy + 1), dx - 1, dy - 1);
    const double n = Lerp(Lerp(n00, n10, u), Lerp(n01, n11, u), v); // within -1..1
    return std::clamp(n * 0.5 + 0.5, 0.0, 1.0);
}

double ArtNoise::Fractal(Kind kind, double x, double y, int octaves) const
{
    double sum = 0, weight = 1, total = 0, frequency = 1;
    for (int i = 0; i < std::max(octaves, 1); ++i)
    {
        // Each octave is shifted so that lattice points of the octaves do not line up.
        const double px = x * frequency + i * 17.31, py = y * frequency + i * 9.47;
        sum += weight * (kind == Kind::Perlin ? Perlin(px, py) : Value(px, py));
        total += weight;
        weight *= 0.5;
        frequency *= 2;
    }
    return sum / total;
}
