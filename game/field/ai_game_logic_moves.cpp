// The watch over a level in play: the move hint after idle time, the check for a field without
// moves, and the level timer with its time-out.
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/localisation.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/bonus_keys.h"
#include "game/progress/baloon_help.h"
#include "media/music_manager.h"
#include "platform/gfx/math.h"

#include <algorithm>
#include <cmath>

namespace
{

std::string Localised(const char* key)
{
    return CLocalisation::Instance()->TranslateString(key);
}

} // namespace

bool CAIGameLogic::IsFieldQuiet() const
{
    return !m_bLevelFailed && !m_bLevelComplete && !m_bNoMoves && m_iFieldState == 0 && m_iScaleLeft <= 0 &&
           !m_bOnHold;
}

CEntity* CAIGameLogic::ShowScalingText(const std::string& text, const plat::Vec3& position)
{
    CEntity* entity = enEntityManager::Instance()->CreateEntityByNameWithMatrix(
        "Scaling Text Message", gfx::MatrixTranslation(position.x, position.y, position.z), false);
    if (entity)
        entity->m_sText = text;
    return entity;
}

void CAIGameLogic::UpdateMoveHint()
{
    if (!IsFieldQuiet())
    {
        m_iHintIdle = 0;
        return;
    }
    if (++m_iHintIdle < m_iMoveHintsDelay)
        return;
    m_iHintIdle = 0;
    CFieldBall* a = nullptr;
    CFieldBall* b = nullptr;
    if (!FindMove(&a, &b))
    {
        CEntity* message = enEntityManager::Instance()->CreateEntityByNameWithMatrix(
            "Universal Text Message", gfx::MatrixTranslation(320.0f, 236.75f, 0.74f), false);
        if (message)
            message->m_sText = Localised("No more moves -- use bonuses");
        return;
    }
    if (a == b)
        return; // a field-bonus ball: nothing to show
    if (m_iHintArrowID != -1)
    {
        DeleteHintArrow();
        m_bHintTile = false;
    }
    const plat::Vec3 from = GetBallPosition(a);
    const plat::Vec3 to = GetBallPosition(b);
    float dx = to.x - from.x, dy = to.y - from.y;
    const float d2 = dx * dx + dy * dy;
    if (d2 < 1.1920929e-7f)
    {
        dx = 1.0f;
        dy = 0.0f;
    }
    else
    {
        const float d = std::sqrt(d2);
        dx /= d;
        dy /= d;
    }
    gfx::Matrix m = gfx::MatrixTranslation((from.x + to.x) * 0.5f, (from.y + to.y) * 0.5f, 0.2f);
    m.m[0][0] = dx;
    m.m[0][1] = dy;
    m.m[1][0] = -dy;
    m.m[1][1] = dx;
    CEntity* arrow = enEntityManager::Instance()->CreateEntityByName("Exchange Hint Arrow");
    if (!arrow)
        return;
    m_iHintArrowID = arrow->m_iID;
    arrow->m_mLocal = m;
    m_iHintIdle = -120;
    m_bHintTile = false;
    CBaloonHelp* help = CBaloonHelp::Instance();
    if (!help->IsDone(0) || help->IsDone(1))
        return;
    // The tile help wants to know whether the hinted move would hit a tile.
    ExchangeBalls(a, b);
    std::vector<CFieldBall*> list;
    for (CFieldBall* ball : m_Balls)
        ball->m_bMatched = false;
    CollectMatches(list, a);
    for (CFieldBall* ball : m_Balls)
        ball->m_bMatched = false;
    CollectMatches(list, b);
    ExchangeBalls(a, b);
    for (const CFieldBall* ball : list)
    {
        const CFieldCell& own = Cell(ball->m_iRow, ball->m_iColumn);
        for (const CFieldCell* n : own.m_Neighbours)
        {
            const float ex = n->m_fX - own.m_fX, ey = n->m_fY - own.m_fY;
            if (n->m_iTileKind != -1 && n->m_iTileKind != 7 &&
                ex * ex + ey * ey < static_cast<float>(m_iTilesBlowDistance2))
                m_bHintTile = true;
        }
    }
}

void CAIGameLogic::FailLevel(const char* restarting, const char* gameOver)
{
    CEntity* fade = enEntityManager::Instance()->CreateEntityByName("FadeOut Level");
    if (fade)
        m_iFadeOutID = fade->m_iID;
    else
        m_bFadeOutDone = true; // nothing would ever report the fade's end: the failure goes on now
    // The failure costs a life once the fade is over; without one left the game-over dialog
    // follows in place of the restart, and the message says so.
    CBroker* broker = CBroker::Instance();
    int lives = 0;
    broker->GetIntSubParameter("Game\\iLives", lives);
    const bool restarts = m_bMegaSelfTest || lives > 0;
    ShowScalingText(Localised(restarts ? restarting : gameOver), {320.0f, 236.75f, 0.51f});
    m_bLevelFailed = true;
    CMusicManager::PlaySoundByName(m_sPlayerFailSound);
    // The crystals of this level are taken back, down to none.
    int crystals = 0;
    broker->GetIntSubParameter("Game\\Crystal\\iLevel", crystals);
    broker->SetIntSubParameter("Game\\Crystal\\iLevel", std::max(0, crystals - m_iCrystalsThisLevel));
}

void CAIGameLogic::CheckNoMoreMoves()
{
    if (!IsFieldQuiet())
    {
        m_iNoMovesIdle = 0;
        return;
    }
    ++m_iNoMovesIdle;
    if (m_iSwapState != 0 || m_iNoMovesIdle % 15 != 0)
        return;
    if (!m_bMegaSelfTest)
    {
        CBroker* broker = CBroker::Instance();
        auto amount = [&](int bonus)
        {
            int value = 0;
            broker->GetIntSubParameter(BonusAmountKey(bonus), value);
            return value;
        };
        if (m_iArmedBonus != 0 || amount(5) > 0)
            return;
        if (m_iTilesLeft > 0 && (amount(1) > 0 || amount(4) > 0))
            return;
        if (m_iLocksLeft > 0 && amount(2) > 0)
            return;
    }
    if (FindMove(nullptr, nullptr))
        return;
    CDebugLog::Instance()->Print(0, "No more moves.");
    m_bNoMoves = true;
    FailLevel("NO MORE MOVES\nRESTARTING", "NO MORE MOVES\nGAME OVER");
}

void CAIGameLogic::UpdateTimer()
{
    // The timer also rests once the level has failed: a time-out during a no-more-moves fade
    // would fail the level a second time. It rests as soon as the level is complete, before its
    // dialog shows (while the rest of the field falls): a level whose tiles and locks are gone
    // does not fail as well.
    if (m_bLevelComplete || m_iTimeLeft <= 0 || m_iTimeTotal == 0 || m_bOnHold || !m_bTimerStarted ||
        m_bLevelFailed)
        return;
    --m_iTimeLeft;
    CBroker* broker = CBroker::Instance();
    if (m_iTimeLeft == 0)
    {
        SetComboKey(-1);
        FailLevel("NO MORE TIME LEFT\nRESTARTING", "NO MORE TIME LEFT\nGAME OVER");
        return;
    }
    const float p = static_cast<float>(m_iTimeLeft) * 100.0f / static_cast<float>(m_iTimeTotal);
    float d = 0.0f;
    broker->GetFloatSubParameter("Game\\fTime", d);
    const float s = m_fTimerInertialSpeed;
    const float shown = (s >= 1.1920929e-7f && std::fabs(d - p) > s && d <= p) ? d + s : p;
    broker->SetFloatSubParameter("Game\\fTime", shown);
    const bool blink = p <= m_fGameTimerBlinkThreshold;
    broker->SetBoolSubParameter("Game\\bBlinkTimer", blink);
    if (blink && !m_TimerLowChannel.IsPlaying())
        m_TimerLowChannel = CMusicManager::PlaySoundByName(m_sTimerLowSound);
}

void CAIGameLogic::DeleteHintArrow()
{
    if (m_iHintArrowID != -1 && enEntityManager::s_pInstance)
        if (CEntity* arrow = enEntityManager::s_pInstance->GetEntityByID(m_iHintArrowID))
            delete arrow;
    m_iHintArrowID = -1;
}
