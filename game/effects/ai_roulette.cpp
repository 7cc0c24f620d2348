#include "game/effects/ai_roulette.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/localisation.h"
#include "core/split_string.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/seconds_to_ticks.h"
#include "game/progress/game_game_manager.h"
#include "media/music_manager.h"
#include "platform/gfx/math.h"
#include "platform/random.h"

#include <cmath>
#include <cstdlib>

namespace
{
const CNameAtom kSpeedFactor("fSpeedFactor"), kAddInitialRotations("iAddInitialRotations"),
    kSectorsColors("aSectorsColors"), kMessages("Messages"), kMessage("sMessage"), kSounds("Sounds"),
    kSound("sSound"), kFadeOffTime("fFadeOffTime"), kWinOnlyEnable("bCheatWinOnlyEnable"),
    kWinOnlyLevel("iCheatWinOnlyLevel"), kValue("Value");

constexpr float kTwoPi = 6.2831853f;
constexpr int kHoldTicks = 600;
constexpr float kStopStep = 0.0001f;
const plat::Vec3 kMessagePoint{320.0f, 236.75f, 0.51f};
const plat::Vec3 kPrizePoint{320.0f, 236.75f, 0.94f};
constexpr float kPrizeRadius = 1024.0f;

// The turn about z by `a` in row form: (cos a, sin a, 0), (-sin a, cos a, 0), (0, 0, 1).
void TurnRows(float a, float r[3][3])
{
    const float c = std::cos(a), s = std::sin(a);
    const float rows[3][3] = {{c, s, 0.0f}, {-s, c, 0.0f}, {0.0f, 0.0f, 1.0f}};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            r[i][j] = rows[i][j];
}

CAIGameLogic* LiveField()
{
    CAIGameLogic* logic = CAIGameLogic::s_pInstance;
    if (!logic)
        CDebugLog::Instance()->Print(2, "Warning! CAIRoulette:: Failed to get game logic instance.");
    return logic;
}

// The "Value" texts of the children named `tag` of the list element `name`; another child is
// skipped with the warning `what`.
void ReadList(const enXml* element, const CNameAtom& name, const CNameAtom& tag, const char* what,
              bool translate, std::vector<std::string>& out)
{
    const enXml* list = element->FindChild(name);
    if (!list)
        return;
    for (const enXml* child = list->GetFirstChild(); child; child = child->GetNextSibling())
    {
        std::string text;
        if (child->m_Name != tag || !child->GetOwnStringValue(text))
        {
            CDebugLog::Instance()->Print(2, "Warning! CAIRoulette: wrong %s tag met. skipping. (File: \"%s\").",
                                         what, element->GetFileName().c_str());
            continue;
        }
        out.push_back(translate ? CLocalisation::Instance()->TranslateString(text) : text);
    }
}
} // namespace

CAIRoulette::CAIRoulette(const enXml* element) : m_fTargetAngle(kTwoPi)
{
    if (!element)
        return;
    element->GetFloatValue(kSpeedFactor, m_fSpeedFactor);
    element->GetIntValue(kAddInitialRotations, m_iAddInitialRotations);
    std::string codes;
    element->GetStringValue(kSectorsColors, codes);
    std::vector<std::string> pieces;
    SplitString(codes, ",;", pieces);
    for (const std::string& piece : pieces)
        m_aSectorCodes.push_back(std::atoi(piece.c_str()));
    m_sXmlFileName = element->GetFileName();
    ReadList(element, kMessages, kMessage, "message", true, m_aMessages);
    ReadList(element, kSounds, kSound, "sound", false, m_aSounds);
    float fade = 0.0f;
    if (element->GetFloatValue(kFadeOffTime, fade))
        m_iFadeTicks = SecondsToTicks(fade);
    element->GetBoolValue(kWinOnlyEnable, m_bWinOnly);
    element->GetIntValue(kWinOnlyLevel, m_iWinOnlyMaxLevel);
}

void CAIRoulette::SpawnSectors()
{
    const int n = static_cast<int>(m_aSectorCodes.size());
    for (int i = 0; i < n; ++i)
    {
        const std::string file =
            ResolveRelativePath("Color" + std::to_string(m_aSectorCodes[i]) + ".xml", m_sXmlFileName);
        gfx::Matrix local = gfx::Matrix::Identity();
        float r[3][3];
        TurnRows(-static_cast<float>(i) * kTwoPi / static_cast<float>(n), r);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                local.m[row][column] = r[row][column];
        if (CEntity* sector = m_pOwner->SpawnChildEntityFromFile(file, local))
            m_aSectorEntities.push_back(sector->m_iID);
    }
}

void CAIRoulette::ChooseOutcome()
{
    const int n = static_cast<int>(m_aSectorCodes.size());
    int index = static_cast<int>(static_cast<long long>(n) * plat::Random() / 32768);
    if (m_bWinOnly && GetGameManager()->GetLevelNumber() <= m_iWinOnlyMaxLevel)
    {
        std::vector<int> winning;
        for (int i = 0; i < n; ++i)
            if (m_aSectorCodes[i] != 0)
                winning.push_back(i);
        if (!winning.empty())
            index = winning[static_cast<long long>(winning.size()) * plat::Random() / 32768];
    }
    m_iOutcome = m_aSectorCodes[index];
    m_fTargetAngle = static_cast<float>(index) * kTwoPi / static_cast<float>(n) +
                     static_cast<float>(m_iAddInitialRotations) * kTwoPi;
}

void CAIRoulette::Tick()
{
    if (!m_pOwner || m_bFinished)
        return;
    if (m_bFirstTick)
    {
        m_bFirstTick = false;
        if (m_aSectorCodes.empty())
        {
            // Nothing to pick: the wheel ends at once without a prize.
            CDebugLog::Instance()->Print(2, "Warning! CAIRoulette: no sectors. (File: \"%s\").",
                                         m_sXmlFileName.c_str());
            m_iOutcome = 0;
            m_bFinished = true;
            m_pOwner->Kill();
            return;
        }
        SpawnSectors();
        ChooseOutcome();
        if (CAIGameLogic* logic = LiveField())
            logic->HoldGame(true, kHoldTicks);
        CMusicManager::PlaySoundByName("Roulette Start");
    }

    if (m_bStopped)
    {
        FadeOff();
        return;
    }

    const float step = (m_fTargetAngle - m_fAngle) * m_fSpeedFactor;
    float r[3][3];
    TurnRows(step, r);
    enEntityManager* manager = enEntityManager::Instance();
    for (const std::int32_t id : m_aSectorEntities)
    {
        CEntity* sector = manager->GetEntityByID(id);
        if (!sector)
            continue;
        gfx::Matrix& m = sector->m_mLocal;
        float old[3][3];
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                old[i][j] = m.m[i][j];
        for (int i = 0; i < 3; ++i)
        {
            for (int j = 0; j < 3; ++j)
                m.m[i][j] = r[i][0] * old[0][j] + r[i][1] * old[1][j] + r[i][2] * old[2][j];
            m.m[i][3] = 0.0f;
        }
    }
    m_fAngle += step;

    if (step < kStopStep)
    {
        if (m_iOutcome >= 0 && m_iOutcome < static_cast<int>(m_aMessages.size()))
            if (CAIGameLogic* logic = LiveField())
                logic->ShowScalingText(m_aMessages[m_iOutcome], kMessagePoint);
        if (m_iOutcome >= 0 && m_iOutcome < static_cast<int>(m_aSounds.size()))
            CMusicManager::PlaySoundByName(m_aSounds[m_iOutcome]);
        m_iFadeCountdown = m_iFadeTicks;
        m_bStopped = true;
    }
}

void CAIRoulette::FadeOff()
{
    --m_iFadeCountdown;
    if (m_iFadeCountdown > 0)
    {
        m_pOwner->SetAlpha(m_iFadeCountdown * 255 / m_iFadeTicks, true);
        return;
    }
    m_bFinished = true;
    m_pOwner->Kill();
    CAIGameLogic* logic = LiveField();
    if (!logic)
        return;
    logic->HoldGame(false, kHoldTicks);
    if (m_iOutcome != 0)
        ApplyPrize(logic);
}

void CAIRoulette::ApplyPrize(CAIGameLogic* logic)
{
    const plat::Vec2 at{kPrizePoint.x, kPrizePoint.y};
    switch (m_iOutcome)
    {
    case 6:
        logic->HitTilesInRadius(at, kPrizeRadius, true);
        break;
    case 7:
        logic->UnlockBallsInRadius(at, kPrizeRadius);
        break;
    default:
        logic->BlowBallsOfColor(m_iOutcome - 1);
        break;
    }
}
