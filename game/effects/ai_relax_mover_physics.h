// The physics of an entity that slides between a normal and a relaxed position at a constant
// speed, the goal chosen every tick by a broker bool (relax mode), so it turns round at once
// when the bool flips. It never ends.
#pragma once

#include "entities/ai.h"
#include "platform/vec.h"

#include <string>

class enXml;

class CAIRelaxMoverPhysics : public C_AI
{
  public:
    explicit CAIRelaxMoverPhysics(const enXml* element);
    void Tick() override;

    plat::Vec3 m_vNormalPosition{0.0f, 0.0f, 0.0f};
    plat::Vec3 m_vRelaxPosition{0.0f, 0.0f, 0.0f};
    float m_fMoveSpeed = 0.1f; // per tick
    std::string m_sBrokerPath;
};
