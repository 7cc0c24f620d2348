#include "game/hud/bonus_cell.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/seconds_to_ticks.h"

#include <cstdio>

namespace
{

constexpr float kAnimationDepth = 0.3f;

// The button's entity, at full alpha or dimmed.
void SetButtonAlpha(const std::string& id, int alpha)
{
    CAIFrontendControl* button = CFrontendManager::Instance()->FindControl(id);
    if (button && button->m_pOwner)
        button->m_pOwner->SetAlpha(alpha, true);
}

const char* Numeral(int amount)
{
    switch (amount)
    {
    case 1:
        return "I";
    case 2:
        return "II";
    case 3:
        return "III";
    default:
        return ""; // none, or more than the slot shows
    }
}

bool FieldBusy()
{
    return CAIGameLogic::s_pInstance && CAIGameLogic::s_pInstance->IsHudBusy();
}

} // namespace

CAIBonusCell::CAIBonusCell(const enXml* element)
{
    if (!element)
        return;
    element->GetIntValue(CNameAtom("iBonusNumber"), m_iBonusNumber);
    float seconds = 0.0f;
    if (element->GetFloatValue(CNameAtom("fBlinkTime"), seconds))
        m_iBlinkTicks = SecondsToTicks(seconds);
    if (element->GetFloatValue(CNameAtom("fBlinkDelay"), seconds))
        m_iBlinkDelay = SecondsToTicks(seconds);
}

std::string CAIBonusCell::Key(const char* format) const
{
    char key[64];
    std::snprintf(key, sizeof key, format, m_iBonusNumber);
    return key;
}

void CAIBonusCell::Tick()
{
    if (m_iBonusNumber < 1)
        return;
    CBroker* broker = CBroker::Instance();
    int amount = 0;
    broker->GetIntSubParameter(Key("Bonuses\\Bonus%i\\iAmount"), amount);

    const std::string button = Key("HUD\\Bonus%i\\Button");
    EnableControl(button, amount != 0 && !FieldBusy());
    broker->SetFloatSubParameter(Key("Bonuses\\Bonus%i\\fLevelProgress"),
                                 static_cast<float>(amount) * kThird);
    SetControlText(Key("HUD\\sBonus%iLevel"), Numeral(amount));

    if (amount >= m_iLastAmount + 1)
    {
        m_iBlinkCountdown = m_iBlinkTicks;
        CAIFrontendControl* progress =
            CFrontendManager::Instance()->FindControl(Key("HUD\\Bonus%i\\Progress"));
        if (progress && progress->m_pOwner)
        {
            const plat::Box3& box = progress->m_pOwner->m_WorldBox;
            gfx::Matrix at = gfx::Matrix::Identity();
            at.m[3][0] = (box.vMin.x + box.vMax.x) * 0.5f;
            at.m[3][1] = (box.vMin.y + box.vMax.y) * 0.5f;
            at.m[3][2] = kAnimationDepth;
            enEntityManager::Instance()->CreateEntityByNameWithMatrix("New Bonus Animation", at, false);
        }
    }
    else if (amount != m_iLastAmount)
    {
        m_iBlinkCountdown = 0;
        SetButtonAlpha(button, 255);
    }
    m_iLastAmount = amount;
    UpdateBlink(amount);
}

void CAIBonusCell::UpdateBlink(int amount)
{
    if (m_iBlinkCountdown < 1)
        return;
    const int left = --m_iBlinkCountdown;
    // A blink phase shorter than a tick means no blinking: the button stays shown.
    const bool shown = left <= 0 || m_iBlinkDelay <= 0 || ((m_iBlinkTicks - left) / m_iBlinkDelay) % 2 != 0;
    const std::string button = Key("HUD\\Bonus%i\\Button");
    if (shown)
    {
        SetButtonAlpha(button, 255);
        return;
    }
    SetButtonAlpha(button, kBlinkDimmedAlpha);
    CBroker::Instance()->SetFloatSubParameter(Key("Bonuses\\Bonus%i\\fLevelProgress"),
                                              static_cast<float>(amount - 1) * kThird);
}
