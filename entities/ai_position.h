// Pins its owner's position: writes a fixed point into the trajectory's translation every
// tick, keeping the rest of the matrix. The frontend's list box places its rows with it.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

class enXml;

class CAIPosition : public C_AI
{
  public:
    explicit CAIPosition(const enXml* element);
    // For code: the caller writes m_vPosition.
    explicit CAIPosition(CEntity* owner);
    void Tick() override;

    plat::Vec3 m_vPosition{0.0f, 0.0f, 0.0f};
};
