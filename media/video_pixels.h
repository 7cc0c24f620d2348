// The pixel conversion both video behaviours share: rows of 24-bit blue, green, red pixels into
// the texture formats a video may be shown in (A8R8G8B8, X8R8G8B8, R5G6B5 and A1R5G5B5).
#pragma once

#include "platform/gfx/types.h"

#include <cstdint>

// Whether a video can be copied into a texture of this format.
bool IsVideoTextureFormat(gfx::Format format);

// `pixels` pixels from `bgr` into `texels` in `format` (one of the formats above; 4 or 2 bytes
// each): 32-bit formats get an opaque alpha, R5G6B5 and A1R5G5B5 keep each channel's top bits.
void ConvertBgrRow(const std::uint8_t* bgr, int pixels, gfx::Format format, std::uint8_t* texels);
