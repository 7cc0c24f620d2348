// The game-logic behaviour: construction with its parameters and broker writes, the field's
// lifetime, and the order of one tick.
#include "game/field/ai_game_logic.h"

#include "app/command_line.h"
#include "core/broker.h"
#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/localisation.h"
#include "core/messages_broker.h"
#include "core/split_string.h"
#include "core/user_notice.h"
#include "core/xml_cache.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/bonus_keys.h"
#include "game/field/level_manager.h"
#include "game/field/seconds_to_ticks.h"
#include "game/progress/game_game_manager.h"
#include "platform/gfx/math.h"
#include "platform/atomic_file.h"
#include "platform/host_paths.h"
#include "platform/numconv.h"
#include "render/texture_cache.h"

#include <cstdio>
#include <cstdlib>

namespace
{

std::string BonusParameter(const char* format, int bonus)
{
    char key[64];
    std::snprintf(key, sizeof key, format, bonus);
    return key;
}

void ReadSeconds(const enXml* element, const char* key, int& ticks)
{
    float seconds = 0.0f;
    if (element->GetFloatValue(key, seconds))
        ticks = SecondsToTicks(seconds);
}

void ReadPerSecond(const enXml* element, const char* key, float& perTick)
{
    float perSecond = 0.0f;
    if (element->GetFloatValue(key, perSecond))
        perTick = perSecond / 60.0f;
}

void ReadPercent(const enXml* element, const char* key, float& fraction)
{
    float percent = 0.0f;
    if (element->GetFloatValue(key, percent))
        fraction = percent * 0.01f;
}

// A list of up to three values for the bonus levels I, II, III; a shorter list leaves the rest.
template <class T>
void ReadLevels(const enXml* element, const char* key, T (&levels)[3], T (*convert)(double))
{
    std::string text;
    if (!element->GetStringValue(key, text))
        return;
    std::vector<std::string> pieces;
    SplitString(text, ",;", pieces);
    for (std::size_t i = 0; i < pieces.size() && i < 3; ++i)
        levels[i] = convert(plat::ParseDouble(pieces[i]));
}

float AsFloat(double value)
{
    return static_cast<float>(value);
}
int AsTruncatedInt(double value)
{
    return TruncateToInt(value);
}
int AsTicks(double seconds)
{
    return SecondsToTicks(static_cast<float>(seconds));
}

gfx::Texture* LoadFieldTexture(const std::string& name, const enXml* element)
{
    if (name.empty())
        return nullptr;
    return CTextureCache::Instance()->LoadTexture(ResolveRelativePath(name, element->GetFileName()),
                                                  gfx::kDefault, gfx::kDefault, 0, 0, gfx::Format::Unknown,
                                                  gfx::Pool::Managed, CTextureCache::kFilterLinearDither,
                                                  gfx::kDefault, 0, nullptr, nullptr);
}

} // namespace

CAIGameLogic::CAIGameLogic(const enXml* element)
{
    s_pInstance = this;
    CreateBallPointers();
    if (element)
        ReadParameters(element);
}

CAIGameLogic::~CAIGameLogic()
{
    ClearLevel(true);
    // Another logic may have been made before this one goes (a scene loaded over the old one):
    // the pointer is then that one's.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

void CAIGameLogic::CreateBallPointers()
{
    enEntityManager* manager = enEntityManager::Instance();
    for (int i = 0; i < kMaxBallPointers; ++i)
    {
        CEntity* pointer = manager->CreateEntityByName("Ball Pointer");
        if (!pointer)
            break; // fewer pointers then
        m_BallPointers.push_back(pointer);
        m_BallPointerIDs.push_back(pointer->m_iID);
    }
}

void CAIGameLogic::ReadParameters(const enXml* element)
{
    if (const enXml* table = element->FindChild("SparksVertexColorsTable"))
        for (const enXml* entry = table->GetFirstChild(); entry; entry = entry->GetNextSibling())
        {
            std::uint32_t colour = 0xFFFFFFFF;
            entry->GetDwordAttribute("Value", colour);
            m_SparksVertexColors.push_back(colour);
        }

    element->GetIntValue("iNumberOfLives", m_iNumberOfLives);
    CBroker* broker = CBroker::Instance();
    if (!GetGameManager()->m_bResumeGame) // a resumed game brings its own lives, score and bonuses
    {
        broker->SetIntSubParameter("Game\\iLives", m_iNumberOfLives);
        broker->SetIntSubParameter("Game\\Score\\iScore", 0);
        for (int i = 1; i <= kHudBonuses; ++i)
        {
            int amount = 0;
            if (element->GetIntValue(BonusParameter("iBonus%iAmount", i), amount))
                broker->SetIntSubParameter(BonusAmountKey(i), amount);
        }
    }

    element->GetStringValue("sCombosBrokerPath", m_sCombosBrokerPath);
    std::string sounds;
    if (element->GetStringValue("sBallsExplosionSounds", sounds))
        SplitString(sounds, ",;", m_BallsExplosionSounds);
    element->GetStringValue("sBallsBurnByRaySound", m_sBallsBurnByRaySound);
    for (int i = 0; i < 3; ++i)
        element->GetStringValue(BonusParameter("sTilesBlownSoundType%i", i + 1), m_sTilesBlownSound[i]);
    const std::pair<const char*, std::string*> strings[] = {
        {"sLevelCompleteSound", &m_sLevelCompleteSound},
        {"sMouseOverBonusSound", &m_sMouseOverBonusSound},
        {"sPanelBonusAddedSound", &m_sPanelBonusAddedSound},
        {"sHammerSound", &m_sHammerSound},
        {"sKeySound", &m_sKeySound},
        {"sClockSound", &m_sClockSound},
        {"sRayAppearSound", &m_sRayAppearSound},
        {"sRayDisappearSound", &m_sRayDisappearSound},
        {"sTimerLowSound", &m_sTimerLowSound},
        {"sLockAppearSound", &m_sLockAppearSound},
        {"sLockUnlockSound", &m_sLockUnlockSound},
        {"sPuzzleMusic", &m_sPuzzleMusic},
        {"sLevelSpawnInSound", &m_sLevelSpawnInSound},
        {"sLevelFillingSound", &m_sLevelFillingSound},
        {"sPlayerFailSound", &m_sPlayerFailSound},
    };
    for (const auto& [key, value] : strings)
        element->GetStringValue(key, *value);
    ReadPercent(element, "fMusicMixVolumeBase", m_fMusicMixVolumeBase);
    ReadPercent(element, "fMusicCrossFadeOutSpeed", m_fMusicCrossFadeOutSpeed);
    ReadPercent(element, "fMusicCrossFadeInSpeed", m_fMusicCrossFadeInSpeed);
    ReadSeconds(element, "fSwappingTime", m_iSwappingTime);
    ReadSeconds(element, "fDoubleClickTime", m_iDoubleClickTime);
    ReadSeconds(element, "fScaleTime", m_iScaleTime);
    element->GetIntValue("iBallsHighLightDistance", m_iBallsHighLightDistance);
    m_iBallsHighLightDistance2 = m_iBallsHighLightDistance * m_iBallsHighLightDistance;
    element->GetIntValue("iTilesBlowDistance", m_iTilesBlowDistance);
    m_iTilesBlowDistance2 = m_iTilesBlowDistance * m_iTilesBlowDistance;
    ReadSeconds(element, "fRayAppearTime", m_iRayAppearTime);
    ReadSeconds(element, "fRayDisappearTime", m_iRayDisappearTime);
    ReadSeconds(element, "fRayPropagationTime", m_iRayPropagationTime);
    ReadSeconds(element, "fLockCounterBlinkDelay", m_iLockCounterBlinkDelay);
    ReadSeconds(element, "fLockCounterBlinkTime", m_iLockCounterBlinkTime);
    element->GetFloatValue("fGameTimerBlinkThreshold", m_fGameTimerBlinkThreshold);
    ReadPerSecond(element, "fTimerInertialSpeed", m_fTimerInertialSpeed);
    ReadSeconds(element, "fMoveHintsDelay", m_iMoveHintsDelay);
    element->GetFloatValue("fBombRadius", m_fBombRadius);
    element->GetFloatValue("fLightningWidth", m_fLightningWidth);
    element->GetFloatValue("fLightningHorizHeight", m_fLightningHorizHeight);

    // The HUD bonuses start empty, with their capacities.
    for (int i = 1; i <= kHudBonuses; ++i)
    {
        broker->SetFloatSubParameter(BonusKey(i, "fProgress"), 0.0f);
        element->GetIntValue(BonusParameter("iBonus%iCapacity", i), m_BonusCapacity[i - 1]);
    }

    ReadLevels(element, "sHammerRadii", m_HammerRadii, &AsFloat);
    ReadLevels(element, "sKeyRadii", m_KeyRadii, &AsFloat);
    ReadLevels(element, "sClockBonusTimes", m_ClockBonusTimes, &AsTruncatedInt);
    ReadLevels(element, "sTransparencyBonusTimes", m_TransparencyBonusTimes, &AsTicks);
    element->GetBoolValue("bMegaSelfTest", m_bMegaSelfTest);
    element->GetBoolValue("bMegaSelfTestPrecise", m_bMegaSelfTestPrecise);
    element->GetFloatValue("fFieldBorderWidth", m_fFieldBorderWidth);
    element->GetFloatValue("fFieldBorderWidthExtra", m_fFieldBorderWidthExtra);
    element->GetFloatValue("fFieldNetworkWidth", m_fFieldNetworkWidth);
    element->GetFloatValue("fFieldNetEdgeMargins", m_fFieldNetEdgeMargins);
    element->GetStringValue("sFieldBorderTextureFile", m_sFieldBorderTextureFile);
    element->GetStringValue("sFieldNetworkTextureFile", m_sFieldNetworkTextureFile);
    element->GetStringValue("sFieldBackgroundTextureFile", m_sFieldBackgroundTextureFile);
    m_pBorderTexture = LoadFieldTexture(m_sFieldBorderTextureFile, element);
    m_pNetworkTexture = LoadFieldTexture(m_sFieldNetworkTextureFile, element);
    m_pBackgroundTexture = LoadFieldTexture(m_sFieldBackgroundTextureFile, element);
    element->GetFloatValue("fBallsFallAcceleration", m_fBallsFallAcceleration);
    ReadSeconds(element, "fTilesGlarePeriodMax", m_iTilesGlarePeriodMax);
    ReadSeconds(element, "fTilesGlarePeriodMin", m_iTilesGlarePeriodMin);
    element->GetIntValue("iTilesGlareFrontDelay", m_iTilesGlareFrontDelay);
    ReadSeconds(element, "fLevelCompletePause", m_iLevelCompletePause);
    element->GetVector3Value("p3ComboEnergyLineDestination", m_p3ComboEnergyLineDestination);

    const std::pair<const char*, int*> scores[] = {
        {"iScorePerDetonation", &m_iScorePerDetonation},
        {"iScorePerDetonationMore", &m_iScorePerDetonationMore},
        {"iScoreAddPerComboLevel", &m_iScoreAddPerComboLevel},
        {"iScoreAddPerCounterBall", &m_iScoreAddPerCounterBall},
        {"iScoreAddPerLockUnlock", &m_iScoreAddPerLockUnlock},
        {"iScoreAddPerLockUnlock_ByKey", &m_iScoreAddPerLockUnlock_ByKey},
        {"iScorePerBall_ByRoulette", &m_iScorePerBall_ByRoulette},
        {"iScorePerLock_ByRoulette", &m_iScorePerLock_ByRoulette},
        {"iScorePerCardTile", &m_iScorePerCardTile},
        {"iScorePerGoldTile", &m_iScorePerGoldTile},
        {"iScorePerSilverTile", &m_iScorePerSilverTile},
        {"iScorePerBall_ByFieldBonus", &m_iScorePerBall_ByFieldBonus},
        {"iScorePerFieldBonusActivation", &m_iScorePerFieldBonusActivation},
        {"iScorePerTimerSecond", &m_iScorePerTimerSecond},
    };
    for (const auto& [key, value] : scores)
        element->GetIntValue(key, *value);
    element->GetStringValue("sTimeBonusTickSound", m_sTimeBonusTickSound);
    element->GetStringValue("sTimeBonusFinishSound", m_sTimeBonusFinishSound);
}

void CAIGameLogic::Tick()
{
    ++m_iTick;
    if (m_bLevelRefused)
    {
        LeaveRefusedLevel();
        return;
    }
    if (m_bFirstTick)
    {
        FirstTick(); // nothing else runs in the first tick
        return;
    }
    if (m_iPuzzleEntityID != -1)
    {
        if (enEntityManager::Instance()->ContainsEntityID(m_iPuzzleEntityID))
            return; // the picture puzzle runs
        ShowHUD(true);
        m_iPuzzleEntityID = -1;
        NextLevel();
    }
    Play();
}

bool CAIGameLogic::FirstTick()
{
    gaGameManager* game = GetGameManager();
    game->ClearLastHighScore();
    if (g_bAutoRebuildCache)
    {
        RunRebuildMode();
        return true;
    }
    int episode = game->m_iEpisode == -1 ? 1 : game->m_iEpisode;
    int level = game->m_iLevel == -1 ? 1 : game->m_iLevel;
    game->m_iEpisode = episode;
    game->m_iLevel = level;
    if (level == 0)
        level = 1; // played as the first level; the game manager keeps its 0

    // A missing level is tried again every tick; its failure is logged on the first try only.
    const bool retry = episode == m_iFailedEpisode && level == m_iFailedLevel;
    CLevelManager* levels = CLevelManager::Instance();
    if (m_bTestLevelWaiting && !TestLevelChanged())
    {
        WaitForTestLevel();
        return false;
    }
    std::string why;
    const bool loaded = game->m_bTestLevel ? levels->LoadLevelFile("TmpLevel.xml", retry, &why)
                                           : levels->LoadLevel(episode, level, retry, &why);
    if (!loaded)
    {
        // A level that is there was refused: trying again gives the same, but for the level
        // under test, which an editor may still be writing: it is tried again once it changed.
        // A missing one may still come (a level under test is written while the game waits).
        char name[64];
        std::snprintf(name, sizeof name, "e%il%i.xml", episode, level);
        const std::string file = game->m_bTestLevel ? std::string("TmpLevel.xml") : std::string(name);
        if (CLevel::FileExists(file))
        {
            if (!game->m_bTestLevel)
            {
                RefuseLevel(file, level, why);
                return false;
            }
            if (!m_bTestLevelWaiting)
            {
                CDebugLog::Instance()->Print(
                    1, "Error! The level %s cannot be played; it is read again once it changes.",
                    file.c_str());
                m_bTestLevelWaiting = true;
                TestLevelChanged(); // the bytes just tried
            }
            WaitForTestLevel();
            return false;
        }
        m_iFailedEpisode = episode;
        m_iFailedLevel = level;
        return false;
    }
    if (m_bTestLevelWaiting)
    {
        m_bTestLevelWaiting = false;
        m_TestLevelBytes.clear();
        if (CEntity* message = enEntityManager::Instance()->GetEntityByID(m_iRefusedMessageID))
            message->Kill();
        m_iRefusedMessageID = -1;
    }
    // A resumed game whose field stood on the saved level itself (its last level start, 0-based
    // in the saved game, is that level) was saved while that level stood won. One saved once its
    // puzzle was put together stands at the level after the won one, to be played.
    int savedFieldLevel = -1;
    const bool savedOnWonLevel = m_bResumePuzzle &&
                                 CBroker::Instance()->GetIntSubParameter("Game\\iLevel", savedFieldLevel) &&
                                 savedFieldLevel == level - 1;
    StartLevel(episode - 1, level - 1);
    if (m_bResumePuzzle)
    {
        m_fMusicVolumeFactor = 1.0f;
        bool puzzle = false;
        if (!m_bMegaSelfTest)
        {
            game->AutoSave();
            if (!m_sCombosBrokerPath.empty())
                CBroker::Instance()->SetIntSubParameter(m_sCombosBrokerPath, -1);
            const CLevelStats* stats = levels->GetLevelStats(episode - 1, level - 1);
            puzzle = stats && !stats->sPuzzleName.empty() && StartPuzzle(stats->sPuzzleName);
        }
        if (!puzzle && savedOnWonLevel)
        {
            // The level was won and no puzzle of it comes: the game goes on to the next level,
            // as the level-complete dialog's close does, and the won level is not played again
            // for points the saved score holds already. The save above stands until the next
            // level has loaded and saved in turn.
            NextLevel();
            m_bFirstTick = false;
            return true;
        }
        if (!puzzle)
            m_bLevelComplete = false;
    }
    m_bFirstTick = false;
    return true;
}

void CAIGameLogic::RefuseLevel(const std::string& name, int level, const std::string& why)
{
    m_bLevelRefused = true;
    m_bFirstTick = false;
    ClearLevel(false);
    CDebugLog::Instance()->Print(1, "Error! The level %s cannot be played; back to the menu.", name.c_str());
    // Said where the player who started the game from a terminal reads it, with what is wrong
    // with which file; once a run for each level.
    SayToUserOnce("level " + name, "Level " + std::to_string(level) + " cannot be played: " + why +
                                       "; the game goes back to the menu, and nothing is saved for it.");
    UpdateBackground(); // the refused level left the grid, and its background number, as it was
    // No game runs: the HUD would show the values of another (a saved game put back, say).
    ShowHUD(false);
    CEntity* message = enEntityManager::Instance()->CreateEntityByNameWithMatrix(
        "Universal Text Message", gfx::MatrixTranslation(320.0f, 236.75f, 0.74f), false);
    if (message)
    {
        message->m_sText = CLocalisation::Instance()->TranslateString("This level cannot be played");
        m_iRefusedMessageID = message->m_iID;
    }
}

void CAIGameLogic::WaitForTestLevel()
{
    if (m_iRefusedMessageID != -1 && enEntityManager::Instance()->ContainsEntityID(m_iRefusedMessageID))
        return;
    ClearLevel(false);
    UpdateBackground(); // no picture of an earlier frame under the message
    CEntity* message = enEntityManager::Instance()->CreateEntityByNameWithMatrix(
        "Universal Text Message", gfx::MatrixTranslation(320.0f, 236.75f, 0.74f), false);
    m_iRefusedMessageID = message ? message->m_iID : -1;
    if (message)
        message->m_sText = CLocalisation::Instance()->TranslateString("This level cannot be played");
}

bool CAIGameLogic::TestLevelChanged()
{
    const std::string stored = CLevel::StoredPath("TmpLevel.xml");
    std::vector<std::uint8_t> bytes;
    if (!stored.empty())
        ReadWholeFile(stored, bytes);
    if (bytes == m_TestLevelBytes)
        return false;
    m_TestLevelBytes.swap(bytes);
    CXmlCache::Instance()->Remove(GetExeFolder() + "Levels\\TmpLevel.xml");
    return true;
}

void CAIGameLogic::LeaveRefusedLevel()
{
    if (m_bRefusedLeft ||
        (m_iRefusedMessageID != -1 && enEntityManager::Instance()->ContainsEntityID(m_iRefusedMessageID)))
        return;
    m_bRefusedLeft = true;
    GetGameManager()->m_bPaused = false;
    // The menu then says why the game came back, until the player has read it.
    CBroker::Instance()->SetBoolSubParameter("Frontend\\bAutoActivateLevelRefusedDialog", true);
    CMessagesBroker* messages = CMessagesBroker::Instance();
    messages->Post("ResetScene");
    messages->Post("LoadScene(StartUp.xml)");
}

void CAIGameLogic::RunRebuildMode()
{
    // The rebuild is a command run from a terminal: its failure is said there whatever the log
    // takes, and in the log.
    const auto fail = [](const std::string& message)
    {
        CDebugLog::Instance()->PrintAlways("%s", message.c_str());
        std::fprintf(stderr, "zephon: %s\n", message.c_str());
        std::fflush(stderr);
    };
    const auto end = [](int code)
    {
        if (s_pExitProcess)
            s_pExitProcess(code);
        else
            std::exit(code);
    };
    // A folder the caches cannot go into is found before the work, not after every level built.
    // The shipped layout has no loose "Levels" folder: it is made here, and when it cannot be,
    // that is the reason said (the write into a folder that is not there would only say so).
    const std::string folder = MakeFullPath("Levels");
    std::string why;
    if (!plat::MakeFolder(folder, &why) || !plat::CanWriteInFolder(folder, &why))
    {
        fail("Cache rebuild: the cache files cannot be written into \"" + plat::HostPathForMessage(folder) + "\": " + why +
             ".");
        end(1);
        return;
    }

    // Every level of the first episode once, each building and writing its mesh caches. A level
    // that fails to load is not started: its meshes would be the previous level's, cached under
    // this level's number.
    CLevelManager* levels = CLevelManager::Instance();
    m_iCacheWriteFailures = 0;
    m_sCacheWriteFailure.clear();
    for (int level = 1; level <= 100; ++level)
    {
        if (levels->LoadLevel(1, level))
            StartLevel(0, level - 1);
        else
            CDebugLog::Instance()->Print(1, "Cache rebuild: level %i of episode 1 did not load; skipped.",
                                         level);
    }
    // A rebuild that could not write its caches has not done its work: it says so and fails.
    int code = 0;
    if (m_iCacheWriteFailures > 0)
    {
        fail("Cache rebuild: " + std::to_string(m_iCacheWriteFailures) +
             " cache files could not be written; the first, " + m_sCacheWriteFailure + ".");
        code = 1;
    }
    end(code);
}

void CAIGameLogic::Play()
{
    if (m_bOnHold && --m_iHoldTicksLeft <= 0)
    {
        m_bOnHold = false;
        m_iHoldCount = 0;
        m_iHoldTicksLeft = 0;
    }
    if (m_iFieldState == 0)
        RefillField();
    else
        UpdateFalling();
    switch (m_iSwapState)
    {
    case 0:
        UpdateInput();
        break;
    case 1:
        UpdateSwap();
        break;
    default:
        UpdateSwapBack();
        break;
    }
    UpdateScaleIn();
    UpdateRays();
    PlaceBallPointers();
    LoseLife();
    UpdateLevelEnd();
    CheckNoMoreMoves();
    UpdateMoveHint();
    UpdateTimer();
    WriteBonusProgress();
    DisableHudButtonsWhileBusy();
    UpdateArmedCursor();
    HandleMessages();
    UpdateHelpBalloons();
    UpdateGlare();
    UpdateCounterBlink();
    UpdateMusicMix();
    UpdateLivesBlink();
    UpdateReveal();
    UpdateSlideIn();
}

void CAIGameLogic::WriteBonusProgress()
{
    CBroker* broker = CBroker::Instance();
    for (int i = 0; i < kHudBonuses; ++i)
    {
        const float progress =
            m_BonusCapacity[i] != 0 ? m_BonusProgress[i] * 100.0f / m_BonusCapacity[i] : 0.0f;
        broker->SetFloatSubParameter(BonusKey(i + 1, "fProgress"), progress);
    }
}

void CAIGameLogic::UpdateArmedCursor()
{
    if (m_iArmedBonus == 1)
        CBroker::Instance()->SetStringSubParameter("Mouse\\sCursor", "Hammer");
    else if (m_iArmedBonus == 2)
        CBroker::Instance()->SetStringSubParameter("Mouse\\sCursor", "Key");
}
