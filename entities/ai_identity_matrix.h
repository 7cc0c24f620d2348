// Sets its owner's trajectory matrix to the identity every tick, dropping the motion that the
// behaviours before it put there.
#pragma once

#include "entities/ai.h"

class enXml;

class CAIIdentityMatrix : public C_AI
{
  public:
    explicit CAIIdentityMatrix(const enXml* element);
    void Tick() override;
};
