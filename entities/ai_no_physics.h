// The physics behaviour that means "none": an entity whose physics element names it drops it
// at once and keeps no physics behaviour, so its trajectory is never reset and its local matrix
// is left to its other behaviours.
#pragma once

#include "entities/ai.h"

class enXml;

class CAINoPhysics : public C_AI
{
  public:
    explicit CAINoPhysics(const enXml* element);
    void Tick() override {}
};
