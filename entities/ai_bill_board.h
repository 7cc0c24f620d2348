// The billboard behaviour: turns its owner's local Y axis onto camera 0's viewing direction
// every tick, so a flat model in its local XZ plane faces the camera. An entity whose document
// sets bViewOriented makes one for itself and runs it after its physics behaviour.
#pragma once

#include "entities/ai.h"

class enXml;

class CAIBillBoard : public C_AI
{
  public:
    explicit CAIBillBoard(const enXml* element);
    explicit CAIBillBoard(CEntity* owner);
    void Tick() override;
};
