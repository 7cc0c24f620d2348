// The deferral buffer's records that a model carries: the render-state key under which a
// model's geometry is batched, and each model's entry (prepared once, at its first deferred
// draw). The batching and drawing themselves join this class later.
#pragma once

#include "platform/gfx/device.h"
#include "render/d3d_file.h"

#include <cstdint>
#include <vector>

class CDeferralBuffer
{
  public:
    // What decides whether two models may share a batch. It is cleared as a whole before it is
    // filled and compared bit for bit.
    struct tStateKey
    {
        std::uint8_t bZWriteEnable = 0, bZBufferEnable = 0, b2D = 0, bEnableLighting = 0,
                     bEnableDynamicLighting = 0, bEnableSpecular = 0;
        std::uint32_t dwCullMode = 0, dwMipFilter = 0, dwMinMagFilter = 0;
        std::uint8_t bUseAlpha = 0;
        std::int32_t iAlphaFunction = 0;
        gfx::Material Material;
        gfx::Texture* pTexture = nullptr;
        std::uint8_t bTransformNormals = 0;
    };

    // One model's part: its key and where its flat geometry lies (the X file's lists, which
    // the entry only points at).
    struct tModelEntry
    {
        bool bPrepared = false;
        tStateKey Key;
        const std::vector<CD3DFile::tFlatVertex>* pFlatVertices = nullptr;
        const std::vector<std::uint16_t>* pFlatIndices = nullptr;
    };
};
