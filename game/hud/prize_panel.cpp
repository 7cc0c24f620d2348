#include "game/hud/prize_panel.h"

#include "core/broker.h"
#include "core/messages_broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "frontend/frontend_manager.h"
#include "game/field/seconds_to_ticks.h"
#include "game/progress/game_game_manager.h"

#include <algorithm>

CAIPrizePanel::CAIPrizePanel(const enXml* element) : CAIDialog(element)
{
    if (!element)
        return;
    element->GetStringValue(CNameAtom("sPrizesBrokerPath"), m_sPrizesBrokerPath);
    float seconds = 0.0f;
    if (element->GetFloatValue(CNameAtom("fFadeTime"), seconds))
        m_iFadeTicks = SecondsToTicks(seconds);
}

CAIPrizePanel::~CAIPrizePanel() = default;

void CAIPrizePanel::SetAlpha(int alpha)
{
    if (m_pOwner)
        m_pOwner->SetAlpha(alpha, true);
}

void CAIPrizePanel::Tick()
{
    switch (m_iState)
    {
    case FadeIn:
        if (m_iCounter++ == 0)
        {
            if (s_bPauseWhilePrizeShown)
                GetGameManager()->m_bPaused = true;
            CFrontendManager::Instance()->ActivateDialog(m_sID);
        }
        // A fade shorter than a tick ends at once instead of dividing by its length.
        SetAlpha(m_iFadeTicks > 0 ? m_iCounter * 255 / m_iFadeTicks : 255);
        if (m_iCounter >= m_iFadeTicks)
        {
            m_iState = Shown;
            m_iCounter = 0;
        }
        break;
    case Shown:
        HandleButtons();
        break;
    default:
        ++m_iCounter;
        SetAlpha(m_iFadeTicks > 0 ? 255 - m_iCounter * 255 / m_iFadeTicks : 0);
        if (m_iCounter >= m_iFadeTicks)
        {
            int waiting = 0;
            CBroker::Instance()->GetIntSubParameter(m_sPrizesBrokerPath, waiting);
            CBroker::Instance()->SetIntSubParameter(m_sPrizesBrokerPath, std::max(waiting - 1, 0));
            Close();
        }
        break;
    }
}

void CAIPrizePanel::HandleButtons()
{
    const auto current = CMessagesBroker::Instance()->m_CurrentMessages;
    for (const CMessagesBroker::tMessage& message : current)
    {
        if (message.m_Type != MT_ButtonPressed)
            continue;
        const std::string& id = message.m_Argument;
        if (id == "Prize\\Bonus1\\Button")
            GiveBonus(1);
        else if (id == "Prize\\Bonus2\\Button")
            GiveBonus(2);
        else if (id == "Prize\\Bonus3\\Button")
            GiveBonus(3);
        else if (id == "Prize\\ShowBack\\Button")
        {
            s_bPauseWhilePrizeShown = false;
            Close();
        }
        else if (id == "Prize\\ShowFront\\Button")
        {
            s_bPauseWhilePrizeShown = true;
            Close();
        }
        else
            continue;
        return; // the panel has answered; it takes one choice
    }
}

void CAIPrizePanel::GiveBonus(int bonus)
{
    CBroker::Instance()->AddIntSubParameter("Bonuses\\Bonus" + std::to_string(bonus) + "\\iAmount", 1);
    m_iCounter = 0;
    m_iState = FadeOut;
}

void CAIPrizePanel::Close()
{
    if (m_pOwner)
        m_pOwner->Kill();
    GetGameManager()->m_bPaused = false;
    CFrontendManager::Instance()->DeactivateDialog();
}
