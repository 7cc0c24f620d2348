// Scrolls the owner's model texture along a direction at a constant speed, without end, through
// texture transform 0.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAITextureMove : public C_AI
{
  public:
    explicit CAITextureMove(const enXml* element);
    void Tick() override;

    float m_fSpeed = 0.03f;                    // per tick ("fSpeed" is per second)
    plat::Vec3 m_vDirection{0.0f, 1.0f, 0.0f}; // "p3Vector"
    plat::Vec3 m_vOffset{0.0f, 0.0f, 0.0f};    // scrolled so far; z plays no part
};
