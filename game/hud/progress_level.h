// A level gauge: shows a value from 0 to 100 (from the broker) as a band of fVerticalSize across
// its owner's model, cut out by two clip planes, whose place follows the value while the model's
// texture scrolls along. A horizontal gauge clips nothing and stands still.
#pragma once

#include "entities/ai.h"

#include <string>

class enXml;

class CAIProgressLevel : public C_AI
{
  public:
    explicit CAIProgressLevel(const enXml* element);

    void Tick() override;

    float m_fValue = 50.0f;
    std::string m_sBrokerPath;
    bool m_bVertical = true;
    float m_fVerticalSize = 10.0f;
    int m_iTextureResolution = 256;
    int m_iClipPlaneLow = -1;
    int m_iClipPlaneHigh = -1;
    bool m_bFirstTick = true;
};
