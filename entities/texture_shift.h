// Writing a texture-coordinate shift into one of a model's two texture transforms: u into the
// third and fourth rows of the first column, v into those of the second, and the transform put
// in use. The texture-coordinate behaviours share it.
#pragma once

#include "render/model.h"

// The model's texture transforms are 0 and 1.
inline bool IsTextureChannel(int channel)
{
    return channel == 0 || channel == 1;
}

// Writes the shift into texture transform `channel` (0 or 1; anything else is ignored).
inline void WriteTextureShift(CModel& model, int channel, float u, float v)
{
    if (!IsTextureChannel(channel))
        return;
    gfx::Matrix& m = model.m_matTexture[channel];
    m.m[2][0] = m.m[3][0] = u;
    m.m[2][1] = m.m[3][1] = v;
    model.bTextureTransform[channel] = true;
}
