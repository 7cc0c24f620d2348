// Scales its owner by a factor per axis multiplied into the trajectory each tick; after each
// tick the factor grows by an added and then a multiplied step.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIScale : public C_AI
{
  public:
    explicit CAIScale(const enXml* element);
    void Tick() override;

    plat::Vec3 m_vScale{1.0f, 1.0f, 1.0f};    // the factors of this tick
    plat::Vec3 m_vScaleAdd{0.0f, 0.0f, 0.0f}; // added per tick
    plat::Vec3 m_vScaleMul{1.0f, 1.0f, 1.0f}; // multiplied per tick
};
