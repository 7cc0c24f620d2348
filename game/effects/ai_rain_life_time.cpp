#include "game/effects/ai_rain_life_time.h"

#include "core/debug_log.h"
#include "core/split_string.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/field/ai_game_logic.h"
#include "game/field/seconds_to_ticks.h"
#include "media/music_manager.h"
#include "platform/gfx/math.h"
#include "platform/random.h"

#include <algorithm>

namespace
{
const CNameAtom kMarginLeft("fMarginLeft"), kMarginRight("fMarginRight"), kMarginTop("fMarginTop"),
    kMarginBottom("fMarginBottom"), kNumDrops("iNumDropsToLaunch"), kDropDelay("fDropDelay"),
    kExplosionRadius("fExplosionRadius"), kDropMoveSpeed("fDropMoveSpeed"), kBottomBorderY("fBottomBorderY"),
    kDeathParticles("sDeathParticles"), kDeathSound("sDeathSound"), kOneHitTileDestroy("bOneHitTileDestroy");

// The flags of the sweep: locked balls and tiles.
constexpr int kHitLocksAndTiles = 2 | 4;
} // namespace

CAIRainLifeTime::CAIRainLifeTime(const enXml* element)
{
    if (!element)
        return;
    element->GetFloatValue(kMarginLeft, m_fMarginLeft);
    element->GetFloatValue(kMarginRight, m_fMarginRight);
    float unused = 0.0f;
    element->GetFloatValue(kMarginTop, unused);
    element->GetFloatValue(kMarginBottom, unused);
    element->GetIntValue(kNumDrops, m_iNumDropsToLaunch);
    float seconds = 0.0f;
    if (element->GetFloatValue(kDropDelay, seconds))
        m_iDropDelayTicks = SecondsToTicks(seconds);
    element->GetFloatValue(kExplosionRadius, m_fExplosionRadius);
    float speed = 0.0f;
    if (element->GetFloatValue(kDropMoveSpeed, speed))
        m_fDropMoveSpeed = speed / 60.0f;
    element->GetFloatValue(kBottomBorderY, m_fBottomBorderY);
    std::string names;
    if (element->GetStringValue(kDeathParticles, names))
        SplitString(names, ",;", m_aDeathParticles);
    element->GetStringValue(kDeathSound, m_sDeathSound);
    element->GetBoolValue(kOneHitTileDestroy, m_bOneHitTileDestroy);
}

void CAIRainLifeTime::Tick()
{
    if (!m_pOwner)
        return;
    if (!CAIGameLogic::s_pInstance)
    {
        CDebugLog::Instance()->Print(
            1, "Error! CAIRainLifeTime should work only with existing instance of CAIGameLogic!");
        return;
    }

    ++m_iTickCounter;
    // A delay below one tick launches a drop every tick.
    if (m_iLaunched < m_iNumDropsToLaunch &&
        (m_iDropDelayTicks <= 1 || m_iTickCounter % m_iDropDelayTicks == 0))
        Launch();

    // The walk keeps the drops still falling; the hooks may not reach the list.
    std::vector<std::int32_t> falling;
    falling.reserve(m_aDrops.size());
    for (const std::int32_t id : m_aDrops)
        if (Fall(id))
            falling.push_back(id);
    m_aDrops.swap(falling);

    if (m_iLaunched >= m_iNumDropsToLaunch && m_aDrops.empty())
        m_pOwner->Kill();
}

void CAIRainLifeTime::Launch()
{
    ++m_iLaunched;
    const float x = m_fMarginLeft + static_cast<float>(plat::Random()) *
                                        (640.0f - m_fMarginRight - m_fMarginLeft) / 32767.0f;
    if (CEntity* drop = m_pOwner->SpawnChildEntity("Rain Drop", gfx::MatrixTranslation(x, kStartY, kDropDepth)))
        m_aDrops.push_back(drop->m_iID);
}

bool CAIRainLifeTime::Fall(std::int32_t id)
{
    CEntity* drop = enEntityManager::Instance()->GetEntityByID(id);
    if (!drop || drop->m_bKilled)
        return false;
    CAIGameLogic* logic = CAIGameLogic::s_pInstance;
    gfx::Matrix& local = drop->m_mLocal;
    float remaining = m_fDropMoveSpeed;
    while (remaining > 0.0f)
    {
        const float step = std::min(remaining, kSubStep);
        local.m[3][1] += step;
        remaining -= step;
        const plat::Vec3 at{local.m[3][0], local.m[3][1], local.m[3][2]};
        plat::Vec3 contact = at;
        if (logic->SweepHitTest(at, contact, kSubStep, kHitLocksAndTiles))
        {
            const plat::Vec2 point{contact.x, contact.y};
            if (logic->UnlockBallsInRadius(point, m_fExplosionRadius) == 0)
                logic->HitTilesInRadius(point, m_fExplosionRadius, m_bOneHitTileDestroy);
            if (enEntityManager::Instance()->GetEntityByID(id) == drop)
                enEntityManager::Instance()->DeleteEntity(drop); // gone within the tick
            return false;
        }
    }
    if (local.m[3][1] > m_fBottomBorderY)
    {
        local.m[3][1] = m_fBottomBorderY;
        drop->UpdateWorldFromLocal();
        drop->SpawnEntities(m_aDeathParticles);
        if (!m_sDeathSound.empty())
            CMusicManager::PlaySoundByName(m_sDeathSound);
        enEntityManager::Instance()->DeleteEntity(drop);
        return false;
    }
    return true;
}
