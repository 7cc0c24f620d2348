// The default physics behaviour: the owner's local matrix becomes the trajectory that its
// behaviours built this tick (the trajectory starts every tick as the identity, so the
// authored position is replaced after the first tick).
#pragma once

#include "entities/ai.h"

class enXml;

class CAIDefaultPhysics : public C_AI
{
  public:
    explicit CAIDefaultPhysics(const enXml* element);
    explicit CAIDefaultPhysics(CEntity* owner);
    void Tick() override;
};
