// Holds one of the owner's model texture transforms at a fixed shift, rotation and scale,
// rewriting them every tick so that they stay put even when other code changes the transform.
#pragma once

#include "entities/ai.h"
#include "platform/gfx/states.h"
#include "platform/vec.h"

#include <cstdint>

class enXml;

class CAISetTextureMatrixTRS : public C_AI
{
  public:
    explicit CAISetTextureMatrixTRS(const enXml* element);
    void Tick() override;

    bool m_bHasTransform = false;
    plat::Vec3 m_vTransform{0.0f, 0.0f, 0.0f}; // the shift; z plays no part
    bool m_bHasRotation = false;
    gfx::Matrix m_Rotation{}; // its first two rows: the rotation's, scaled
    bool m_bHasScale = false;
    plat::Vec3 m_vScale{1.0f, 1.0f, 1.0f};
    std::int32_t m_iTextureChannel = 0; // 0 or 1; any other value leaves the behaviour inert
};
