// What the field gives back as balls go and tiles break: the progress of the HUD bonus of each
// removed ball's colour with its coloured energy line, the stock a full progress adds, the
// flying card of a card tile counted as a crystal, and the combo step of each detonation with
// its sound, score and white energy lines towards the combo meter.
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/quaternion.h"
#include "entities/ai.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "frontend/frontend_control.h"
#include "frontend/frontend_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/bonus_keys.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/gfx/math.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace
{

const char* const kEnergyLineNames[] = {"Energy Line Yellow", "Energy Line Cyan", "Energy Line Blue",
                                        "Energy Line Red", "Energy Line Green"};
constexpr float kEnergyLineDepth = 0.3f;
constexpr float kFlyingCardDepth = 0.84f;

// A line entity's matrix: the model's x axis from 0 to 1 stretched and turned onto the way from
// `from` to `to`, standing at `from` in x and y.
gfx::Matrix EnergyLineMatrix(const plat::Vec3& from, const plat::Vec3& to)
{
    const plat::Vec3 way{to.x - from.x, to.y - from.y, to.z - from.z};
    CQuaternion turn;
    turn.FromVectors({1.0f, 0.0f, 0.0f}, way);
    plat::Vec3 rows[3];
    turn.ToRotationRows(rows);
    const float length = gfx::Vec3Length(way);
    gfx::Matrix m = gfx::Matrix::Identity();
    for (int row = 0; row < 3; ++row)
    {
        const float scale = row == 0 ? length : 1.0f;
        m.m[row][0] = rows[row].x * scale;
        m.m[row][1] = rows[row].y * scale;
        m.m[row][2] = rows[row].z * scale;
    }
    m.m[3][0] = from.x;
    m.m[3][1] = from.y;
    m.m[3][2] = kEnergyLineDepth;
    return m;
}

} // namespace

void CAIGameLogic::AddBonusProgress(CFieldBall* ball)
{
    const int k = ball->m_iColor;
    if (k < 0 || k >= kHudBonuses)
        return;
    m_BonusProgress[k] += 1.0f;
    if (m_BonusProgress[k] >= static_cast<float>(m_BonusCapacity[k]))
    {
        CBroker* broker = CBroker::Instance();
        int stock = 0;
        broker->GetIntSubParameter(BonusAmountKey(k + 1), stock);
        if (stock > 2)
        {
            // Stocked up: the bar stays full and sends nothing more.
            m_BonusProgress[k] = static_cast<float>(m_BonusCapacity[k]);
            return;
        }
        broker->SetIntSubParameter(BonusAmountKey(k + 1), stock + 1);
        if (stock < 2)
            m_BonusProgress[k] = 0.0f;
        CMusicManager::PlaySoundByName(m_sPanelBonusAddedSound);
    }
    SpawnEnergyLine(ball);
}

void CAIGameLogic::SpawnEnergyLine(CFieldBall* ball)
{
    const int k = ball->m_iColor;
    if (k < 0 || k >= kHudBonuses || !ball->m_pEntity)
        return;
    const CAIFrontendControl* control =
        CFrontendManager::Instance()->FindControl("HUD\\Bonus" + std::to_string(k + 1) + "\\Progress");
    if (!control || !control->m_pOwner)
        return;
    const CEntity* target = control->m_pOwner;
    plat::Vec3 t{target->m_mWorld.m[3][0], target->m_mWorld.m[3][1], target->m_mWorld.m[3][2]};
    if (!IsEmptyBox(target->m_WorldBox))
        t = {(target->m_WorldBox.vMin.x + target->m_WorldBox.vMax.x) * 0.5f,
             (target->m_WorldBox.vMin.y + target->m_WorldBox.vMax.y) * 0.5f,
             (target->m_WorldBox.vMin.z + target->m_WorldBox.vMax.z) * 0.5f};
    const gfx::Matrix& m = ball->m_pEntity->m_mLocal;
    const plat::Vec3 p{m.m[3][0], m.m[3][1], m.m[3][2]};
    enEntityManager::Instance()->CreateEntityByNameWithMatrix(kEnergyLineNames[k], EnergyLineMatrix(p, t),
                                                              false);
}

void CAIGameLogic::SpawnWhiteEnergyLine(const plat::Vec3& from, const plat::Vec3& to)
{
    enEntityManager::Instance()->CreateEntityByNameWithMatrix("Energy Line White", EnergyLineMatrix(from, to),
                                                              false);
}

void CAIGameLogic::ReleaseFlyingCard(int row, int column)
{
    ++m_iCrystalsThisLevel;
    if (CEntity* card = enEntityManager::Instance()->CreateEntityByName("Flying Card"))
    {
        const plat::Vec2 centre = GetCellCentre(row, column);
        card->m_mLocal = gfx::MatrixTranslation(centre.x, centre.y, kFlyingCardDepth);
        return;
    }
    // No card to fly: the crystal counts at once.
    CBroker* broker = CBroker::Instance();
    int crystals = 0;
    broker->GetIntSubParameter("Game\\Crystal\\iLevel", crystals);
    int n = crystals + 1;
    if (n > 20)
    {
        CDebugLog::Instance()->Print(2, "!!!!!!! More than 20 crystals collected !!!!!!!");
        n = 0;
    }
    broker->SetIntSubParameter("Game\\Crystal\\iLevel", n);
}

void CAIGameLogic::ComboStep(bool fromMove, const std::vector<plat::Vec3>& positions)
{
    if (!fromMove)
        ++m_iCombo;
    CBroker* broker = CBroker::Instance();
    // Without a path there is no counter: it reads as 0 and nothing is written.
    int combos = 0;
    if (!m_sCombosBrokerPath.empty())
        broker->GetIntSubParameter(m_sCombosBrokerPath, combos);
    const int c = combos + 1;
    SetComboKey(c);
    float indicator = 0.0f;
    broker->GetFloatSubParameter("Combometer\\fIndicator", indicator);
    const int a = c - static_cast<int>(std::trunc(-0.2f * indicator));

    char sound[16];
    std::snprintf(sound, sizeof sound, "Combo%i", std::clamp(a, 1, 20));
    if (m_ComboChannel.IsValid() && m_ComboChannel.IsPlaying())
        m_ComboChannel.Stop();
    CancelBlowSound();
    m_ComboChannel = CMusicManager::PlaySoundByName(sound);

    const int score = m_iScoreAddPerComboLevel * a;
    GetGameManager()->AddScore(score);
    m_iLevelScore += score;

    bool fallOff = false;
    bool timeOut = false;
    broker->GetBoolSubParameter("Combometer\\bFallOffActive", fallOff);
    broker->GetBoolSubParameter("Combometer\\bTimeOutActive", timeOut);
    if (fallOff || timeOut)
        return;
    for (const plat::Vec3& from : positions)
        SpawnWhiteEnergyLine(from, m_p3ComboEnergyLineDestination);
}
