// The help balloons of the play field: once per tick a shown balloon is kept on the entity it
// explains (and closed when that entity goes), or, until the level is complete, the first help
// due is shown; and the HUD dialog shown or hidden as a whole.
#include "core/broker.h"
#include "core/localisation.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/screen_fit.h"
#include "frontend/dialog.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/bonus_keys.h"
#include "game/progress/baloon_help.h"

#include <string>

namespace
{

enum
{
    kHelpBallsMove = 0,
    kHelpTilesDestroy = 1,
    kHelpCollectCards = 3,
    kHelpTimer = 4,
    kHelpBombBall = 5, // 5, 6, 7: bomb, lightning, horizontal lightning
    kHelpCounterBall = 8,
    kHelpLockedBall = 9,
    kHelpBonusStep1 = 10,
    kHelpBonusStep2 = 11,
    kHelpBonusStep3 = 12
};

const char* const kBonusNames[CAIGameLogic::kHudBonuses] = {"Hammer", "Key", "Clock", "Wizard", "Roulette"};

std::string ButtonID(int bonus)
{
    return "HUD\\Bonus" + std::to_string(bonus) + "\\Button";
}

// Where an entity stands: its own translation, or for a child the translation of its world
// matrix (a child's own is relative to its parent).
plat::Vec3 PositionOf(const CEntity* entity)
{
    const gfx::Matrix& m = entity->GetParent() ? entity->m_mWorld : entity->m_mLocal;
    return {m.m[3][0], m.m[3][1], m.m[3][2]};
}

// The balloon at the point it explains, moved in as little as needed to stand whole on the
// screen: a ball at the field's rim or a button at the screen's edge keeps its balloon in view.
void PlaceAt(CEntity* balloon, const plat::Vec3& at, bool withDepth)
{
    balloon->m_mLocal.m[3][0] = at.x;
    balloon->m_mLocal.m[3][1] = at.y;
    if (withDepth)
        balloon->m_mLocal.m[3][2] = at.z;
    screen::KeepOnScreen(balloon);
}

// The centre of the button's world box, or false when the control or its entity is missing.
bool ButtonPlace(int bonus, plat::Vec3& at)
{
    const CAIFrontendControl* control = CFrontendManager::Instance()->FindControl(ButtonID(bonus));
    if (!control || !control->m_pOwner)
        return false;
    const plat::Box3& box = control->m_pOwner->m_WorldBox;
    at = {(box.vMin.x + box.vMax.x) / 2.0f, (box.vMin.y + box.vMax.y) / 2.0f, 0.0f};
    return true;
}

// A button that is not there is not ready, quietly: asked every tick, a scene without a HUD
// would otherwise write the frontend's warning fifteen times a tick.
bool ButtonReady(int bonus)
{
    const std::string id = ButtonID(bonus);
    return CFrontendManager::Instance()->HasControl(id) && IsControlEnabled(id) && IsControlVisible(id);
}

// The translated format with its "%s" filled in by hand: a translation is data, never a
// format for printf.
std::string FillName(const std::string& format, const std::string& name)
{
    std::string text;
    bool filled = false;
    for (std::size_t i = 0; i < format.size(); ++i)
    {
        if (format[i] == '%' && i + 1 < format.size())
        {
            if (format[i + 1] == '%')
            {
                text += '%';
                ++i;
                continue;
            }
            if (format[i + 1] == 's' && !filled)
            {
                text += name;
                filled = true;
                ++i;
                continue;
            }
        }
        text += format[i];
    }
    return text;
}

} // namespace

void CAIGameLogic::UpdateHelpBalloons()
{
    CBaloonHelp* help = CBaloonHelp::Instance();
    enEntityManager* manager = enEntityManager::Instance();
    const int shown = help->GetShownIndex();
    if (shown >= 0)
    {
        if (m_iBalloonTargetID == -1)
            return;
        CEntity* target = manager->GetEntityByID(m_iBalloonTargetID);
        CEntity* balloon = help->GetEntity(shown);
        if (target && balloon)
            PlaceAt(balloon, PositionOf(target), false);
        else
        {
            help->HideAll();
            m_iBalloonTargetID = -1;
        }
        return;
    }
    m_iBalloonTargetID = -1;
    // A complete level hid its balloons for the level-complete box, and its field takes no more
    // input: no new help comes up over the box.
    if (m_bLevelComplete)
        return;

    // The hint arrow's balloons: the swap first, the tiles only after it.
    const bool arrowHelp0 = !help->IsDone(kHelpBallsMove);
    const bool arrowHelp1 = !arrowHelp0 && !help->IsDone(kHelpTilesDestroy) && m_bHintTile;
    if ((arrowHelp0 || arrowHelp1) && m_iHintArrowID != -1)
    {
        CEntity* arrow = manager->GetEntityByID(m_iHintArrowID);
        if (!arrow)
        {
            m_iHintArrowID = -1;
            return;
        }
        if (CEntity* balloon = help->Show(arrowHelp0 ? kHelpBallsMove : kHelpTilesDestroy))
            PlaceAt(balloon, PositionOf(arrow), arrowHelp0);
        return;
    }

    CBroker* broker = CBroker::Instance();
    int crystals = 0;
    broker->GetIntSubParameter("Game\\Crystal\\iLevel", crystals);
    if (!help->IsDone(kHelpCollectCards) && crystals != 0)
    {
        help->Show(kHelpCollectCards);
        return;
    }
    bool blinkTimer = false;
    broker->GetBoolSubParameter("Game\\bBlinkTimer", blinkTimer);
    if (!help->IsDone(kHelpTimer) && blinkTimer)
    {
        help->Show(kHelpTimer);
        return;
    }

    // Balls that explain themselves: the balloon follows the ball (or its lock).
    auto followBall = [&](int entry, auto matches) {
        if (help->IsDone(entry))
            return false;
        for (CFieldBall* ball : m_Balls)
        {
            if (!IsFieldEntityAlive(ball->m_pEntity, ball->m_iEntityID) || !matches(*ball))
                continue;
            if (CEntity* balloon = help->Show(entry))
            {
                PlaceAt(balloon, PositionOf(ball->m_pEntity), false);
                const CEntity* lock = entry == kHelpLockedBall ? ball->m_pEntity->FindChild("Lock") : nullptr;
                m_iBalloonTargetID = lock ? lock->m_iID : ball->m_pEntity->m_iID;
            }
            return true;
        }
        return false;
    };
    for (int kind = 0; kind < 3; ++kind)
        if (followBall(kHelpBombBall + kind, [kind](const CFieldBall& b) { return b.m_iFieldBonus == kind; }))
            return;
    if (followBall(kHelpCounterBall, [](const CFieldBall& b) { return b.m_iCounter > 0; }))
        return;
    if (followBall(kHelpLockedBall, [](const CFieldBall& b) { return b.m_bLocked; }))
        return;

    // The HUD bonuses: one available, then stocks of two and of three.
    const struct
    {
        int entry;
        int amount; // 0: any
    } bonusRules[3] = {{kHelpBonusStep1, 0}, {kHelpBonusStep2, 2}, {kHelpBonusStep3, 3}};
    for (const auto& rule : bonusRules)
    {
        if (help->IsDone(rule.entry))
            continue;
        for (int i = 1; i <= kHudBonuses; ++i)
        {
            if (!ButtonReady(i))
                continue;
            if (rule.amount != 0)
            {
                int amount = 0;
                broker->GetIntSubParameter(BonusAmountKey(i), amount);
                if (amount != rule.amount)
                    continue;
            }
            plat::Vec3 at;
            ButtonPlace(i, at);
            if (CEntity* balloon = help->Show(rule.entry))
            {
                PlaceAt(balloon, at, false);
                if (rule.entry == kHelpBonusStep1)
                {
                    CLocalisation* words = CLocalisation::Instance();
                    const std::string format = words->TranslateString("Bonus \"%s\" is available.\nClick to use.");
                    SetControlText("BaloonHelp", FillName(format, words->TranslateString(kBonusNames[i - 1])));
                }
            }
            return;
        }
    }
}

void CAIGameLogic::ShowHUD(bool visible)
{
    CAIDialog* hud = CFrontendManager::Instance()->FindDialog("HUD");
    if (!hud || !hud->m_pOwner)
        return;
    hud->m_pOwner->m_bVisible = visible;
    hud->m_pOwner->UpdateVisibility();
}
