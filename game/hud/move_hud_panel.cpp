#include "game/hud/move_hud_panel.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "game/field/seconds_to_ticks.h"
#include "game/progress/game_game_manager.h"

namespace
{

bool BrokerBool(const char* key)
{
    bool value = false;
    CBroker::Instance()->GetBoolSubParameter(key, value);
    return value;
}

void ShowOwner(CEntity* owner, bool visible)
{
    owner->m_bVisible = visible;
    owner->UpdateVisibility();
}

} // namespace

CAIMoveHudPanel::CAIMoveHudPanel(const enXml* element)
{
    if (!element)
        return;
    element->GetFloatValue(CNameAtom("fPanelHeight"), m_fPanelHeight);
    float seconds = 0.0f;
    if (element->GetFloatValue(CNameAtom("fPanelMoveTime"), seconds))
        m_iMoveTicks = SecondsToTicks(seconds);
    if (m_iMoveTicks != 0)
        m_fStepOffset = m_fPanelHeight / static_cast<float>(m_iMoveTicks);
}

void CAIMoveHudPanel::Tick()
{
    if (!m_pOwner)
        return;
    if (m_bFirstTick)
    {
        // Hidden for the first frame, so that a panel starting moved is never seen at rest.
        ShowOwner(m_pOwner, false);
        if (GetGameManager()->GetLevelNumber() < 1)
        {
            m_iStep = m_iMoveTicks;
            m_iState = Up;
        }
        m_bFirstTick = false;
    }
    else
        ShowOwner(m_pOwner, true);

    // The keys are only read: one left true moves the panel again once it has come to rest.
    switch (m_iState)
    {
    case Down:
        if (BrokerBool("Shop\\bMoveBottomPanelUp"))
            m_iState = MovingUp;
        break;
    case MovingUp:
        if (m_iMoveTicks == 0 || ++m_iStep >= m_iMoveTicks)
            m_iState = Up;
        break;
    case Up:
        if (BrokerBool("Shop\\bMoveBottomPanelDown"))
            m_iState = MovingDown;
        break;
    default:
        if (m_iMoveTicks == 0 || --m_iStep <= 0)
            m_iState = Down;
        break;
    }
    m_pOwner->m_mTrajectory.m[3][1] -= static_cast<float>(m_iStep) * m_fStepOffset;
}
