// The field model of the game logic: the cells set up from the current level, ball records
// with their entities, the end of a level, and the starts of a level, the next one and a
// restart.
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/bonus_keys.h"
#include "game/field/level_manager.h"
#include "game/progress/baloon_help.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/clock.h"
#include "platform/random.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace
{

constexpr float kPi = 3.14159265358979f;

} // namespace

// The scene may have deleted a field entity before the field (the field entity may go after the
// balls when a scene is reset): only what the entity manager still holds is deleted.
bool CAIGameLogic::IsFieldEntityAlive(const CEntity* entity, std::int32_t id)
{
    return enEntityManager::s_pInstance && enEntityManager::s_pInstance->ContainsEntity(entity, id);
}

void CAIGameLogic::DeleteFieldEntity(CEntity*& entity, std::int32_t& id)
{
    if (IsFieldEntityAlive(entity, id))
        delete entity;
    entity = nullptr;
    id = -1;
}

void CAIGameLogic::SetUpCells()
{
    const CLevel& level = CLevelManager::Instance()->m_Level;
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            CFieldCell& cell = Cell(r, c);
            cell.Reset();
            cell.m_iRow = r;
            cell.m_iColumn = c;
            cell.m_bHole = level.Cell(r, c).iColor == 7;
            cell.m_iTileKind = cell.m_bHole ? 7 : -1; // the tiles come with the level start
            const plat::Vec2 centre = GetCellCentre(r, c);
            cell.m_fX = centre.x;
            cell.m_fY = centre.y;
        }
    for (int r = 0; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
        {
            CFieldCell& cell = Cell(r, c);
            if (cell.m_bHole)
                continue;
            if (r < kSize - 1 && !Cell(r + 1, c).m_bHole)
            {
                cell.m_pNextRow = &Cell(r + 1, c);
                cell.m_Neighbours.push_back(cell.m_pNextRow);
            }
            if (c < kSize - 1 && !Cell(r, c + 1).m_bHole)
            {
                cell.m_pNextColumn = &Cell(r, c + 1);
                cell.m_Neighbours.push_back(cell.m_pNextColumn);
            }
            if (r > 0 && !Cell(r - 1, c).m_bHole)
                cell.m_Neighbours.push_back(&Cell(r - 1, c));
            if (c > 0 && !Cell(r, c - 1).m_bHole)
                cell.m_Neighbours.push_back(&Cell(r, c - 1));
        }
    // The sweep chain: from (31, 31) by falling sums r + c, within a sum by falling r, to (0, 0).
    CFieldCell* previous = nullptr;
    for (int sum = 2 * (kSize - 1); sum >= 0; --sum)
        for (int r = std::min(kSize - 1, sum); r >= std::max(0, sum - (kSize - 1)); --r)
        {
            CFieldCell* cell = &Cell(r, sum - r);
            if (previous)
                previous->m_pNextInSweep = cell;
            previous = cell;
        }
}

CFieldBall* CAIGameLogic::CreateBall(const CFieldCell& cell, int colour)
{
    auto* ball = new CFieldBall;
    ball->m_iRow = cell.m_iRow;
    ball->m_iColumn = cell.m_iColumn;
    ball->m_iColor = colour;
    ball->m_fSpin = static_cast<float>(plat::Random()) * 2.0f * kPi / 32768.0f;
    ball->m_pEntity = enEntityManager::Instance()->CreateEntityByName("Ball");
    if (ball->m_pEntity)
    {
        ball->m_iEntityID = ball->m_pEntity->m_iID;
        SetBallColourTexture(ball->m_pEntity, colour);
    }
    PlaceBallEntity(ball, true);
    return ball;
}

void CAIGameLogic::PlaceBallEntity(CFieldBall* ball, bool snap)
{
    CEntity* entity = ball->m_pEntity;
    if (!entity)
        return;
    gfx::Matrix& m = entity->m_mLocal;
    if (snap)
    {
        const CFieldCell& cell = Cell(ball->m_iRow, ball->m_iColumn);
        m.m[3][0] = cell.m_fX;
        m.m[3][1] = cell.m_fY;
        m.m[3][2] = kBallDepth;
    }
    // The turn keeps each axis's length up to 1, so a ball scaling in stays as small as it is.
    const float s = std::sin(ball->m_fSpin);
    const float co = std::cos(ball->m_fSpin);
    const float axes[3][3] = {{co, s, 0.0f}, {-s, co, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int row = 0; row < 3; ++row)
    {
        const float length = std::min(1.0f, std::sqrt(m.m[row][0] * m.m[row][0] + m.m[row][1] * m.m[row][1] +
                                                      m.m[row][2] * m.m[row][2]));
        for (int col = 0; col < 3; ++col)
            m.m[row][col] = axes[row][col] * length;
    }
}

void CAIGameLogic::ClearLevel(bool alsoBackground)
{
    // Every entity is deleted only while the entity manager still holds it: at a scene reset it
    // may have gone before the field.
    for (CFieldBall* ball : m_Balls)
    {
        DeleteFieldEntity(ball->m_pEntity, ball->m_iEntityID);
        delete ball;
    }
    m_Balls.clear();
    for (tRay& ray : m_Rays)
        ClearRaySegments(ray);
    m_Rays.clear();
    for (CFieldCell& cell : m_Cells)
    {
        cell.m_pBall = nullptr;
        cell.m_iGroup = -1;
        cell.m_bLocked = cell.m_bHole = cell.m_bRayBlocked = cell.m_bCovered = false;
        DeleteFieldEntity(cell.m_pTileEntity, cell.m_iTileEntityID);
        cell.m_iTileKind = 7;
        cell.m_iTileHitTick = -1;
    }
    DeleteFieldMeshes();
    m_pHoverBall = m_pSelectedBall = m_pSwapBall1 = m_pSwapBall2 = nullptr;
    if (alsoBackground)
        DeleteFieldEntity(m_pBackgroundEntity, m_iBackgroundEntityID);
    m_iMoves = m_iPendingBonuses = m_iPendingCounters = 0;
    m_iGlareTick = m_iGlareColumn = 0;
    m_iCrystalLevel = m_iCrystalsThisLevel = m_iLevelScore = m_iTransparencyLeft = 0;
    UpdateHighlightSpot(false, {0.0f, 0.0f}, 0.0f); // an armed bonus's spot goes with it
    // From the destructor at the end of the run the broker may be gone already: not made anew.
    CBroker* broker = CBroker::s_pInstance;
    if (!broker)
        return;
    if (m_iArmedBonus != 0)
    {
        broker->AddIntSubParameter(BonusAmountKey(m_iArmedBonus),
                                   m_iArmedBonusAmount);
        m_iArmedBonus = 0;
    }
    broker->SetFloatSubParameter("Game\\fLevelProgress", 0.0f);
    SetComboKey(-1);
    DeleteHintArrow();
    // At the end of the run the balloons may be gone already: not made anew just to hide nothing.
    if (CBaloonHelp::s_pInstance)
        CBaloonHelp::s_pInstance->HideAll();
}

void CAIGameLogic::UpdateBackground()
{
    const int number = CLevelManager::Instance()->m_Level.m_iBackGround;
    enEntityManager* manager = enEntityManager::Instance();
    const bool alive = IsFieldEntityAlive(m_pBackgroundEntity, m_iBackgroundEntityID);
    if (number == m_iBackgroundShown && alive)
        return;
    DeleteFieldEntity(m_pBackgroundEntity, m_iBackgroundEntityID);
    m_iBackgroundShown = -1;
    CEntity* background = manager->CreateEntityFromFile(
        MakeFullPath("Entities\\Backgrounds\\" + std::to_string(number) + "\\Background.xml"));
    if (!background)
        return; // the next level start tries again
    m_pBackgroundEntity = background;
    m_iBackgroundEntityID = background->m_iID;
    m_iBackgroundShown = number;
}

void CAIGameLogic::StartLevel(int episode, int level)
{
    ClearLevel(false);
    CLevelManager* levels = CLevelManager::Instance();
    const CLevel& grid = levels->m_Level;
    m_fOriginX = grid.m_fOriginX;
    m_fOriginY = grid.m_fOriginY;
    m_iLevelStartTick = m_bFirstTick ? 0 : m_iTick;
    SetUpCells();
    m_bTimerStarted = false;
    const CLevelStats* stats = levels->GetLevelStatsOrDefaults(episode, level);
    if (!stats)
        return; // an empty field: cleared and set up, no ball and no tile
    if (s_bSeedFromClock)
        plat::SeedRandom(static_cast<std::uint32_t>(plat::QueryCounter() * 1000 / plat::CounterFrequency()));
    const int numColors = std::clamp(stats->iNumColors, 1, 7);

    m_iLocksLeft = 0;
    for (CFieldCell& cell : m_Cells)
        cell.m_bLocked = grid.Cell(cell.m_iRow, cell.m_iColumn).bLocked;
    BuildFieldBackground(episode, level);
    BuildFieldBorder(episode, level);
    BuildFieldNetwork(episode, level);
    for (CFieldCell& cell : m_Cells)
        if (!cell.m_bHole && cell.m_iColor == -1)
            AssignStartColour(numColors, &cell);
    BuildRays(true);
    MarkRayCells();
    for (CFieldCell& cell : m_Cells)
    {
        if (cell.m_bHole || cell.m_bRayBlocked)
            continue;
        CFieldBall* ball = CreateBall(cell, cell.m_iColor);
        cell.m_pBall = ball;
        m_Balls.push_back(ball);
        if (cell.m_bLocked)
        {
            ball->m_bLocked = true;
            SetBallLock(ball->m_pEntity, true);
            ++m_iLocksLeft;
        }
    }
    if (m_iLocksLeft == 0)
        m_iLocksLeft = -1;

    m_iTilesLeft = 0;
    for (CFieldCell& cell : m_Cells)
    {
        cell.m_iTileKind = grid.Cell(cell.m_iRow, cell.m_iColumn).iColor;
        if (cell.m_iTileKind == -1 || cell.m_iTileKind == 7)
            continue;
        ++m_iTilesLeft;
        CEntity* tile = enEntityManager::Instance()->CreateEntityByName("Tile");
        if (!tile)
            continue;
        SetTileTexture(tile, cell.m_iTileKind);
        tile->m_mLocal.m[3][0] = cell.m_fX;
        tile->m_mLocal.m[3][1] = cell.m_fY;
        tile->m_mLocal.m[3][2] = kTileDepth;
        cell.m_pTileEntity = tile;
        cell.m_iTileEntityID = tile->m_iID;
    }
    if (m_iTilesLeft == 0)
        m_iTilesLeft = -1;
    m_iTilesTotal = m_iTilesLeft;

    CBroker* broker = CBroker::Instance();
    broker->SetFloatSubParameter("Combometer\\fFalloffSpeedB", stats->fFalloffSpeedB);
    broker->SetFloatSubParameter("Combometer\\fFalloffSpeedK", stats->fFalloffSpeedK);
    broker->SetIntSubParameter("Combometer\\iFaloffComboDelay", stats->fFaloffComboDelay);
    broker->SetIntSubParameter("Combometer\\iTimeOutTime", stats->fTimeOutTime);
    m_iTimeTotal = m_iTimeLeft = stats->iTime * 60;
    UpdateBackground();
    broker->SetIntSubParameter("Game\\iEpisode", episode);
    broker->SetIntSubParameter("Game\\iLevel", level);

    // Re-roll single balls until a move exists and no line stands, giving up after 1000 tries.
    for (int tries = 0; tries < 1000 && !m_Balls.empty(); ++tries)
    {
        if (FindMove(nullptr, nullptr) && !DetonateLines(true))
            break;
        CFieldBall* ball = m_Balls[plat::Random() * static_cast<int>(m_Balls.size()) / 32768];
        ball->m_iColor = plat::Random() * numColors / 32768;
        SetBallColourTexture(ball->m_pEntity, ball->m_iColor);
    }

    int crystals = 0;
    if (broker->GetIntSubParameter("Game\\Crystal\\iLevel", crystals))
        m_iCrystalLevel = crystals;
    m_iCrystalsThisLevel = 0;
    if (stats->sLevelMusic != m_sLevelMusic && g_pMusicManager)
    {
        g_pMusicManager->StartMusic(stats->sLevelMusic, CMusicManager::SM_CrossFade);
        m_sLevelMusic = stats->sLevelMusic;
    }
    // The spawn-in: the pieces hidden, the meshes sliding in; the timer starts when the reveal ends.
    SetFieldPiecesVisible(false);
    m_bSlideInDone = false;
    m_iSlideInTick = 0;
    UpdateSlideIn();
    CMusicManager::PlaySoundByName(m_sLevelSpawnInSound);
}

void CAIGameLogic::NextLevel()
{
    gaGameManager* game = GetGameManager();
    game->AutoSave();
    m_iLevelStartTick = m_iTick;
    ClearLevel(false);
    const int episode = game->m_iEpisode;
    int level = game->m_iLevel;
    CLevelManager* levels = CLevelManager::Instance();
    const auto name = [episode](int number)
    { return "e" + std::to_string(episode) + "l" + std::to_string(number) + ".xml"; };
    std::string why;
    if (!levels->LoadLevel(episode, level + 1, false, &why))
    {
        // A next level that is there but cannot be played is said, and the game goes back to
        // the menu: the player is not sent back to the first level for it.
        if (CLevel::FileExists(name(level + 1)))
        {
            RefuseLevel(name(level + 1), level + 1, why);
            return;
        }
        // After the episode's last level its first one comes again.
        if (!levels->LoadLevel(episode, 1, false, &why))
        {
            RefuseLevel(name(1), 1, why);
            return;
        }
        level = 0;
    }
    game->m_iEpisode = episode;
    game->m_iLevel = level + 1;
    StartLevel(episode - 1, level);
    m_bLevelComplete = m_bLevelCompleteShown = m_bLevelFailed = m_bNoMoves = m_bOnHold = false;
    std::fill(std::begin(m_ComboStats), std::end(m_ComboStats), 0);
    std::fill(std::begin(m_BallsStats), std::end(m_BallsStats), 0);
    m_iCombo = 0;
    SetComboKey(-1);
    game->AutoSave();
}

void CAIGameLogic::RestartLevel()
{
    CDebugLog::Instance()->Print(2, "Restarting level");
    CBroker::Instance()->SetFloatSubParameter("Game\\fLevelProgress", 0.0f);
    const gaGameManager* game = GetGameManager();
    StartLevel(game->m_iEpisode - 1, game->m_iLevel - 1);
    SnapshotHUDState();
    m_bLevelComplete = m_bLevelCompleteShown = m_bLevelFailed = m_bNoMoves = m_bFadeOutDone = m_bOnHold = false;
    if (m_iFadeOutID != -1)
    {
        if (CEntity* fade = enEntityManager::Instance()->GetEntityByID(m_iFadeOutID))
            fade->Kill();
        m_iFadeOutID = -1;
    }
}
