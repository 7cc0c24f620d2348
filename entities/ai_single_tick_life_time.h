// A lifetime of one tick: the owner is killed on the behaviour's first tick.
#pragma once

#include "entities/ai.h"

class enXml;

class CAISingleTickLifeTime : public C_AI
{
  public:
    explicit CAISingleTickLifeTime(const enXml* element);
    void Tick() override;
};
