// A HUD panel that slides down by fPanelHeight over fPanelMoveTime and back, on request from the
// broker ("Shop\bMoveBottomPanelUp" and "Shop\bMoveBottomPanelDown", which only scripts write).
// Outside a running game it starts moved. The offset goes onto the owner's trajectory matrix.
#pragma once

#include "entities/ai.h"

class enXml;

class CAIMoveHudPanel : public C_AI
{
  public:
    enum eState
    {
        Down = 0,
        MovingUp = 1,
        Up = 2,
        MovingDown = 3
    };

    explicit CAIMoveHudPanel(const enXml* element);

    void Tick() override;

    int m_iState = Down;
    float m_fPanelHeight = 0.0f;
    int m_iMoveTicks = 0;
    int m_iStep = 0; // how far the panel has moved, 0 .. m_iMoveTicks
    float m_fStepOffset = 0.0f;
    bool m_bFirstTick = true;
};
