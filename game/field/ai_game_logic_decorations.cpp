// Small effects of the field run at the end of each play tick: the glare sweeping over the
// tiles and locks (more often the fewer are left), the blink of the counter balls' labels, the
// music ducked under the level-complete sound, the blinking lives; and the "+<points>" digits
// beside the timer bar shown by the level's end.
#include "core/broker.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "media/music_manager.h"
#include "platform/gfx/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

constexpr int kGlareLastColumn = 31;

void SetChildVisible(CEntity* child, bool visible)
{
    child->m_bVisible = visible;
    child->UpdateVisibility();
}

} // namespace

void CAIGameLogic::UpdateGlare()
{
    const int remaining = std::max(m_iTilesLeft, 0) + std::max(m_iLocksLeft, 0);
    // The locks left, not the locks at the start: a level of locks only waits the longest.
    const int total = std::max(m_iLocksLeft, 0) + std::max(m_iTilesTotal, 0);
    // A failed level is also the one about to restart.
    if (m_bLevelFailed || m_bLevelComplete || m_bNoMoves || m_bOnHold || remaining <= 0 || total <= 0)
    {
        m_iGlareTick = 0;
        m_iGlareColumn = 0;
        return;
    }
    ++m_iGlareTick;
    if (m_iGlareColumn <= 0)
    {
        int period = remaining * m_iTilesGlarePeriodMax / total;
        period = std::max(period, m_iTilesGlarePeriodMin);
        period = std::min(period, m_iTilesGlarePeriodMax);
        if (m_iGlareTick < period)
            return;
        m_iGlareColumn = 1;
        m_iGlareTick = 0;
        ShowGlare(1, 0);
        return;
    }
    // A delay below one tick would divide by zero: the front then moves every tick.
    const int delay = std::max(1, m_iTilesGlareFrontDelay);
    const int subStep = m_iGlareTick % delay;
    if (subStep != 0)
    {
        ShowGlare(m_iGlareColumn, subStep);
        return;
    }
    ++m_iGlareColumn;
    ShowGlare(m_iGlareColumn, 0);
    // The tick count goes on: the next sweep starts a period after this one started.
    if (m_iGlareColumn >= kGlareLastColumn)
        m_iGlareColumn = 0;
}

void CAIGameLogic::ShowGlare(int column, int subStep)
{
    if (column < 0 || column >= kSize)
        return;
    const int delay = std::max(1, m_iTilesGlareFrontDelay);
    enEntityManager* manager = enEntityManager::Instance();
    for (int row = 0; row < kSize; ++row)
    {
        // Even rows glare at the column's first sub-step, odd rows at its last.
        if (row % 2 == 0 ? subStep != 0 : subStep != delay - 1)
            continue;
        CFieldCell& cell = Cell(row, column);
        if (IsFieldEntityAlive(cell.m_pTileEntity, cell.m_iTileEntityID))
            cell.m_pTileEntity->SpawnChildEntity("Tile Glare", gfx::MatrixTranslation(0.0f, 0.0f, -0.001f));
        CFieldBall* ball = cell.m_pBall;
        if (!ball || !ball->m_bLocked || !IsFieldEntityAlive(ball->m_pEntity, ball->m_iEntityID))
            continue;
        CEntity* glare = manager->CreateEntityByName("Lock Glare");
        if (!glare)
            continue;
        if (CEntity* parent = glare->GetParent())
            parent->RemoveChild(glare);
        ball->m_pEntity->AppendChild(glare);
    }
}

void CAIGameLogic::UpdateCounterBlink()
{
    if (m_iCounterBlinkTick >= m_iLockCounterBlinkTime)
        return;
    const int n = ++m_iCounterBlinkTick;
    // A delay that came to 0 ticks would divide by zero: it blinks every tick then.
    const int delay = std::max(1, m_iLockCounterBlinkDelay);
    const bool on = (n / delay) % 2 == 0;
    const bool counterOn = n >= m_iLockCounterBlinkTime ? true : on;
    const bool selectionOn = n >= m_iLockCounterBlinkTime ? false : on;
    for (CFieldBall* ball : m_Balls)
    {
        if (ball->m_iCounter < 0 || !IsFieldEntityAlive(ball->m_pEntity, ball->m_iEntityID))
            continue;
        CEntity* counter = ball->m_pEntity->FindChild("Counter");
        if (!counter)
            continue;
        SetChildVisible(counter, counterOn);
        // A ball without its ring blinks its label alone.
        if (CEntity* selection = ball->m_pEntity->FindChild("Selection"))
            SetChildVisible(selection, selectionOn);
    }
}

void CAIGameLogic::UpdateMusicMix()
{
    if (!m_LevelCompleteChannel.IsValid())
        return;
    float f = m_fMusicVolumeFactor;
    if (m_LevelCompleteChannel.IsPlaying())
        f -= m_fMusicCrossFadeOutSpeed;
    else
        f += m_fMusicCrossFadeInSpeed;
    f = std::max(f, m_fMusicMixVolumeBase);
    f = std::min(f, 1.0f);
    m_fMusicVolumeFactor = f;
    if (g_pMusicManager)
        g_pMusicManager->SetMusicVolume(f);
    if (std::fabs(f - 1.0f) < 1.1920929e-7f)
        m_LevelCompleteChannel = CSoundChannel(); // the music is back: the ducking ends
}

void CAIGameLogic::UpdateLivesBlink()
{
    CBroker* broker = CBroker::Instance();
    int timer = 0;
    if (!broker->GetIntSubParameter("Game\\iBlinkLivesTimer", timer) || timer == 0)
        return;
    --timer;
    broker->SetIntSubParameter("Game\\iBlinkLivesTimer", timer);
    broker->SetBoolSubParameter("Game\\bBlinkLives", timer > 0);
}

void CAIGameLogic::ShowTimeBonusDigits(int points)
{
    const CAIFrontendControl* timer = CFrontendManager::Instance()->FindControl("HUD\\Timer\\Progress");
    if (!timer || !timer->m_pOwner)
        return;
    float percent = 0.0f;
    CBroker::Instance()->GetFloatSubParameter("Game\\fTime", percent);
    const float t = percent * 0.01f;
    const plat::Box3& box = timer->m_pOwner->m_WorldBox;
    const float x = (box.vMin.x + box.vMax.x) / 2.0f;
    const float y = box.vMax.y - std::fabs(box.vMax.y - box.vMin.y) * t;
    CEntity* digits = enEntityManager::Instance()->CreateEntityByNameWithMatrix(
        "Digit Message", gfx::MatrixTranslation(x, y, 0.2f), false);
    if (!digits)
        return;
    char text[32];
    std::snprintf(text, sizeof text, "+%i", points);
    digits->m_sText = text;
    digits->m_dwTextColor = 0xFFFFFFFFu;
}
