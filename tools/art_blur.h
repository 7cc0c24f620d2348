// Soft shadows and glows: an approximate Gaussian blur (three box passes each way) of a
// premultiplied 32-bit image, in integers so the result is the same everywhere. Pixels beyond
// the edges count as transparent.
#pragma once

#include <cstdint>

// `stride` is the distance between rows in pixels; `sigma` the standard deviation in pixels
// (below 0.5 nothing changes).
void BlurImage(std::uint32_t* pixels, int width, int height, int stride, double sigma);
