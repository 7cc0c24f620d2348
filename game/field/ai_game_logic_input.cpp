// The player's hand on the field: the hovered ball, the selection with its swap partners, the
// swap with its test for a line, the swap back of a move without one, the double click on a
// field-bonus ball, the right click that drops the selection or gives an armed bonus back, and
// the self-test player that makes moves by itself.
#include "app/input/input_manager.h"
#include "core/broker.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/bonus_keys.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/random.h"

#include <algorithm>

namespace
{

// Puts the ball's entity at `from` + t / T of the way to `to` (x and y only).
void PlaceBetween(CFieldBall* ball, plat::Vec2 from, plat::Vec2 to, int t, int total)
{
    if (!ball->m_pEntity)
        return;
    const float f = total > 0 ? static_cast<float>(t) / static_cast<float>(total) : 1.0f;
    ball->m_pEntity->m_mLocal.m[3][0] = from.x + f * (to.x - from.x);
    ball->m_pEntity->m_mLocal.m[3][1] = from.y + f * (to.y - from.y);
}

} // namespace

void CAIGameLogic::ClearMarks()
{
    for (CFieldBall* ball : m_Balls)
        if (ball->m_bMarked)
        {
            ball->m_bMarked = false;
            ShowSelectionMark(ball, false);
        }
}

void CAIGameLogic::StartSwap(CFieldBall* a, CFieldBall* b)
{
    m_pSwapBall1 = a;
    m_pSwapBall2 = b;
    if (m_pHoverBall)
        ShowSelectionMark(m_pHoverBall, false);
    if (m_pSelectedBall)
        ShowSelectionMark(m_pSelectedBall, false);
    m_pHoverBall = nullptr;
    m_pSelectedBall = nullptr;
    m_iSwapTick = 0;
    ClearMarks();
    m_iSwapState = 1;
}

void CAIGameLogic::ActivateFieldBonus(CFieldBall* ball)
{
    std::vector<CFieldBall*> list{ball};
    DetonateFieldBonuses(list);
    CBaloonHelp* help = CBaloonHelp::Instance();
    if (help->IsShown(5) || help->IsShown(6) || help->IsShown(7))
        help->HideAll();
}

void CAIGameLogic::GiveArmedBonusBack()
{
    if (m_iArmedBonus <= 0)
        return;
    CBroker::Instance()->AddIntSubParameter(BonusAmountKey(m_iArmedBonus),
                                            m_iArmedBonusAmount);
    m_iArmedBonus = 0;
}

void CAIGameLogic::UpdateInput()
{
    if (m_bMegaSelfTest)
    {
        UpdateSelfTest();
        return;
    }
    if (m_iDoubleClickLeft > 0)
        --m_iDoubleClickLeft;
    const CInputDeviceMouse* mouse = CInputManager::Instance()->GetMouse();
    // A click that a control took ends with the release of every button.
    if (!mouse || (!mouse->IsButtonDown(0) && !mouse->IsButtonDown(1)))
        m_bClickNotTheFields = false;
    if (m_bLevelComplete || m_bLevelFailed || m_bOnHold)
        return;

    // A click on a control (a HUD button, a panel shown over the field) is the control's alone:
    // from its press to the release of every button the field takes nothing, neither the press
    // nor a drag onto a ball, and no ball under the control is hovered.
    const CFrontendManager* frontend = CFrontendManager::s_pInstance;
    const bool overControl = frontend && frontend->ControlUnderMouse();
    const bool pressed = mouse && mouse->IsButtonPressed(0) && !m_bClickNotTheFields;
    const bool held = mouse && mouse->IsButtonDown(0) && !m_bClickNotTheFields;
    const bool right = mouse && mouse->IsButtonPressed(1) && !m_bClickNotTheFields;
    if (overControl && (pressed || right))
        m_bClickNotTheFields = true;

    CFieldBall* previous = m_pHoverBall;
    if (previous)
        ShowSelectionMark(previous, previous->m_bMarked);
    m_pHoverBall = m_iArmedBonus > 0 || overControl ? nullptr : PickBallAtMouse(m_iTransparencyLeft <= 0);
    if (m_pHoverBall && m_pHoverBall->m_bLocked)
        m_pHoverBall = nullptr;
    if (m_pHoverBall)
    {
        ShowSelectionMark(m_pHoverBall, true);
        if (m_pHoverBall != previous && m_pHoverBall->m_iColor == 8 && !m_sMouseOverBonusSound.empty())
            CMusicManager::PlaySoundByName(m_sMouseOverBonusSound);
    }

    if (m_bClickNotTheFields)
        return;

    if (pressed)
    {
        if (m_iArmedBonus > 0)
        {
            UseArmedBonus();
            return;
        }
        CFieldBall* selected = m_pSelectedBall;
        if (selected)
        {
            if (m_pHoverBall && m_pHoverBall->m_bMarked && m_pHoverBall != selected)
            {
                StartSwap(selected, m_pHoverBall);
                return;
            }
            ClearMarks();
        }
        if (m_iDoubleClickLeft > 0 && selected && selected == m_pHoverBall && selected->m_iColor == 8)
        {
            ShowSelectionMark(selected, false);
            m_pHoverBall = nullptr;
            m_pSelectedBall = nullptr;
            ActivateFieldBonus(selected);
            return;
        }
        if (selected && selected != m_pHoverBall)
            ShowSelectionMark(selected, false);
        m_pSelectedBall = m_pHoverBall;
        if (m_pSelectedBall)
        {
            ShowSelectionMark(m_pSelectedBall, true);
            MarkSwapPartners(m_pSelectedBall, false);
        }
        m_iDoubleClickLeft = m_iDoubleClickTime;
    }
    else if (held && m_pSelectedBall && m_pHoverBall && m_pHoverBall->m_bMarked && m_pHoverBall != m_pSelectedBall)
    {
        StartSwap(m_pSelectedBall, m_pHoverBall);
        return;
    }

    if (right)
    {
        if (m_iArmedBonus > 0)
            DisarmBonus();
        else if (m_pSelectedBall)
        {
            ClearMarks();
            if (m_pSelectedBall != m_pHoverBall)
                ShowSelectionMark(m_pSelectedBall, false);
            m_pSelectedBall = nullptr;
        }
    }
}

bool CAIGameLogic::EndBrokenSwap()
{
    if (m_pSwapBall1 && m_pSwapBall2)
        return false;
    for (CFieldBall* ball : {m_pSwapBall1, m_pSwapBall2})
        if (ball)
            PlaceBallEntity(ball, true);
    m_pSwapBall1 = m_pSwapBall2 = nullptr;
    m_iSwapTick = 0;
    m_iSwapState = 0;
    return true;
}

bool CAIGameLogic::SlideSwapPair(bool back)
{
    CFieldBall* a = m_pSwapBall1;
    CFieldBall* b = m_pSwapBall2;
    const plat::Vec2 ca = GetCellCentre(a->m_iRow, a->m_iColumn);
    const plat::Vec2 cb = GetCellCentre(b->m_iRow, b->m_iColumn);
    PlaceBetween(a, back ? cb : ca, back ? ca : cb, m_iSwapTick, m_iSwappingTime);
    PlaceBetween(b, back ? ca : cb, back ? cb : ca, m_iSwapTick, m_iSwappingTime);
    return ++m_iSwapTick > m_iSwappingTime;
}

void CAIGameLogic::UpdateSwap()
{
    if (EndBrokenSwap() || !SlideSwapPair(false))
        return;
    CFieldBall* a = m_pSwapBall1;
    CFieldBall* b = m_pSwapBall2;
    m_iSwapTick = 0;
    if (a->m_iColor == b->m_iColor || IsBallUnderTile(a) || IsBallUnderTile(b) || a->m_bLocked || b->m_bLocked)
    {
        m_iSwapState = 2;
        return;
    }
    ExchangeBalls(a, b);

    auto clearMatched = [&]
    {
        for (CFieldBall* ball : m_Balls)
            ball->m_bMatched = false;
    };
    std::vector<CFieldBall*> list;
    clearMatched();
    CollectMatches(list, a);
    const int nA = static_cast<int>(list.size());
    clearMatched();
    CollectMatches(list, b);
    const int nB = static_cast<int>(list.size()) - nA;
    clearMatched();
    if (list.empty())
    {
        ExchangeBalls(a, b);
        m_iSwapState = 2;
        return;
    }

    const std::vector<plat::Vec3> positions = GetBallPositions(list);
    RemoveBalls(list, false, false, false); // clears a removed ball out of the swap pair
    if (m_pSwapBall1 && m_pSwapBall1->m_iFieldBonus != -1)
        ActivateFieldBonus(m_pSwapBall1);
    if (m_pSwapBall2 && m_pSwapBall2->m_iFieldBonus != -1)
        ActivateFieldBonus(m_pSwapBall2);
    m_pSwapBall1 = m_pSwapBall2 = nullptr;
    for (int n : {nA, nB})
        if (n > 0)
        {
            const int score = m_iScorePerDetonation + m_iScorePerDetonationMore * std::max(0, n - 3);
            GetGameManager()->AddScore(score);
            m_iLevelScore += score;
        }
    m_iCombo = 0;
    OnMoveMade(positions);
    StartRefill();
}

void CAIGameLogic::StartRefill()
{
    DeleteHintArrow();
    m_iFieldState = 1;
    m_iSwapState = 0;
    CBaloonHelp* help = CBaloonHelp::Instance();
    if (help->IsShown(0))
        help->HideAll();
    else
        help->MarkDone(0);
}

void CAIGameLogic::UpdateSwapBack()
{
    if (EndBrokenSwap() || !SlideSwapPair(true))
        return;
    m_pSwapBall1 = m_pSwapBall2 = nullptr;
    m_iSwapTick = 0;
    m_iSwapState = 0;
}

void CAIGameLogic::UpdateSelfTest()
{
    if (m_bLevelComplete || m_bLevelFailed || m_bOnHold || SelfTestUseBonus())
        return;
    if (m_bMegaSelfTestPrecise)
    {
        CFieldBall* a = nullptr;
        CFieldBall* b = nullptr;
        if (FindMove(&a, &b))
        {
            if (a->m_iColor == 8)
                ActivateFieldBonus(a);
            else
                StartSwap(a, b);
        }
        return;
    }
    if (m_Balls.empty())
        return;
    const std::size_t index = static_cast<std::size_t>(plat::Random()) * m_Balls.size() / 32768;
    CFieldBall* ball = m_Balls[std::min(index, m_Balls.size() - 1)];
    if (IsBallUnderTile(ball) || ball->m_bLocked)
        return;
    if (ball->m_iColor == 8)
    {
        ActivateFieldBonus(ball);
        return;
    }
    m_pSelectedBall = ball;
    MarkSwapPartners(ball, true);
    std::vector<CFieldBall*> partners;
    for (CFieldBall* other : m_Balls)
        if (other->m_bMarked && other->m_iColor != ball->m_iColor)
            partners.push_back(other);
    if (partners.empty())
        return;
    const std::size_t pick = static_cast<std::size_t>(plat::Random()) * partners.size() / 32768;
    StartSwap(ball, partners[std::min(pick, partners.size() - 1)]);
}
