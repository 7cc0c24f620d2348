#include "tools/art_blur.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// Radii of three box filters whose sequence approximates a Gaussian of `sigma`.
void BoxRadii(double sigma, int radii[3])
{
    const int n = 3;
    int lower = static_cast<int>(std::floor(std::sqrt(12.0 * sigma * sigma / n + 1)));
    if (lower % 2 == 0)
        --lower;
    const int upper = lower + 2;
    const double m =
        (12.0 * sigma * sigma - n * lower * lower - 4.0 * n * lower - 3.0 * n) / (-4.0 * lower - 4);
    const int smaller = static_cast<int>(std::lround(m));
    for (int i = 0; i < n; ++i)
        radii[i] = ((i < smaller ? lower : upper) - 1) / 2;
}

// One box pass over `count` pixels `step` apart, from `line` into `out`, each channel alone.
void BoxLine(const std::uint32_t* line, int count, int step, int radius, std::uint32_t* out)
{
    const int size = 2 * radius + 1;
    std::uint32_t sum[4] = {};
    auto add = [&](int i, int sign)
    {
        if (i < 0 || i >= count)
            return;
        const std::uint32_t p = line[static_cast<std::ptrdiff_t>(i) * step];
        for (int c = 0; c < 4; ++c)
            sum[c] += sign * ((p >> (8 * c)) & 0xFFu);
    };
    for (int i = -radius; i < radius; ++i)
        add(i, 1);
    for (int i = 0; i < count; ++i)
    {
        add(i + radius, 1);
        std::uint32_t p = 0;
        for (int c = 0; c < 4; ++c)
            p |= ((sum[c] + size / 2) / size) << (8 * c);
        out[i] = p;
        add(i - radius, -1);
    }
}

} // namespace

void BlurImage(std::uint32_t* pixels, int width, int height, int stride, double sigma)
{
    if (sigma < 0.5 || width <= 0 || height <= 0)
        return;
    int radii[3];
    BoxRadii(sigma, radii);
    std::vector<std::uint32_t> out(static_cast<std::size_t>(std::max(width, height)));
    for (int radius : radii)
    {
        if (radius <= 0)
            continue;
        for (int y = 0; y < height; ++y)
        {
            std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * stride;
            BoxLine(row, width, 1, radius, out.data());
            std::copy(out.begin(), out.begin() + width, row);
        }
        for (int x = 0; x < width; ++x)
        {
            BoxLine(pixels + x, height, stride, radius, out.data());
            for (int y = 0; y < height; ++y)
                pixels[static_cast<std::ptrdiff_t>(y) * stride + x] = out[y];
        }
    }
}
