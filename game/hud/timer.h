// The HUD's round clock: a value from 0 to 100 from the broker shown as a pie sector of the two
// half-disc children "Left" and "Right" (cut by clip planes through the centre), shrinking from
// the full disc at 100 to nothing at 0, with the child "Pointer" standing on the sector's edge.
#pragma once

#include "entities/ai.h"

#include <string>

class enXml;

class CAITimer : public C_AI
{
  public:
    explicit CAITimer(const enXml* element);

    void Tick() override;
    // Rebuilds the halves' clip planes for the current value.
    void UpdateSectors();

    float m_fRadius = 200.0f;
    float m_fValue = 100.0f;
    std::string m_sBrokerPath;
};
