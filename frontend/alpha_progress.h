// The alpha progress: sets its owner's alpha between iMinAlpha at 0 % and iMaxAlpha at 100 %
// (clamped) from the broker float sBrokerPath, only when the value changes and once at first.
#pragma once

#include "frontend/frontend_control.h"

#include <string>

class CAIAlphaProgress : public CAIFrontendControl
{
  public:
    explicit CAIAlphaProgress(const enXml* element);
    ~CAIAlphaProgress() override;

    void Tick() override;

    float m_fValue = 50.0f;
    std::string m_sBrokerPath;
    int m_iMinAlpha = 0;
    int m_iMaxAlpha = 255;
    bool m_bApplyToSubentities = false;
    bool m_bFirst = true;
};
