#include "game/effects/ai_stars_generator.h"

#include "core/split_string.h"
#include "core/xml.h"
#include "entities/ai_matrix.h"
#include "entities/ai_move_by_vector.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "game/effects/particle_names.h"
#include "platform/gfx/math.h"
#include "platform/random.h"
#include "render/model.h"

#include <cmath>

namespace
{
const CNameAtom kSourceRadius("fSourceRadius"), kMaxVelocity("fMaxVelocity"), kSplitByDirection("bSplitByDirection"),
    kRandomSpawn("bRandomSpawn"), kDelay("iDelay"), kParticlesNames("sParticlesNames"), kSpawnAsChild("bSpawnAsChild"),
    kVertexColorsTable("VertexColorsTable"), kValue("Value");

constexpr float kPi = 3.14159265f;
constexpr float kStarDepth = 0.006f;
} // namespace

CAIStarsGenerator::CAIStarsGenerator(const enXml* element)
{
    if (element)
    {
        element->GetFloatValue(kSourceRadius, m_fSourceRadius);
        float velocity = 0.0f;
        if (element->GetFloatValue(kMaxVelocity, velocity))
            m_fMaxVelocity = velocity / 60.0f;
        bool unused = false;
        element->GetBoolValue(kSplitByDirection, unused);
        element->GetBoolValue(kRandomSpawn, m_bRandomSpawn);
        element->GetIntValue(kDelay, m_iDelay);
        std::string names;
        if (element->GetStringValue(kParticlesNames, names))
            SplitString(names, ",;", m_aParticleNames);
        element->GetBoolValue(kSpawnAsChild, m_bSpawnAsChild);
        if (const enXml* table = element->FindChild(kVertexColorsTable))
            for (const enXml* child = table->GetFirstChild(); child; child = child->GetNextSibling())
            {
                std::uint32_t colour = 0xFFFFFFFF;
                child->GetDwordAttribute(kValue, colour);
                m_aColors.push_back(colour);
            }
    }
    if (m_iDelay <= 0)
        m_iDelay = 1;
}

void CAIStarsGenerator::Tick()
{
    if (!m_pOwner)
        return;
    if (m_iTickCounter == 0 || (m_iTickCounter - 1) % m_iDelay == 0)
    {
        if (m_aParticleNames.empty() || !m_pOwner->m_bEffectivelyVisible)
            return;
        if (!SpawnStar())
            return;
    }
    ++m_iTickCounter;
}

bool CAIStarsGenerator::SpawnStar()
{
    const int index =
        effects::ChooseParticleName(static_cast<int>(m_aParticleNames.size()), m_bRandomSpawn, m_iNameIndex);
    CEntity* star = enEntityManager::Instance()->CreateEntityByName(m_aParticleNames[index]);
    if (!star)
        return false;

    // A point on the circle: the first draw goes into y, the second into x.
    const int first = plat::Random();
    const int second = plat::Random();
    plat::Vec3 v{static_cast<float>(second - 16383), static_cast<float>(first - 16383), 0.0f};
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    if (length != 0.0f)
    {
        v.x *= m_fSourceRadius / length;
        v.y *= m_fSourceRadius / length;
    }
    const float speed = static_cast<float>(plat::Random()) * m_fMaxVelocity / 32767.0f;

    auto* mover = new CAIMoveByVector(star);
    mover->m_vDirection = v;
    mover->m_fSpeed = speed;
    star->AddPrefixAI(mover);

    const float a = static_cast<float>(plat::Random()) * kPi / 32767.0f;
    gfx::Matrix turn = gfx::Matrix::Identity();
    turn.m[0][0] = std::cos(a);
    turn.m[0][1] = std::sin(a);
    turn.m[1][0] = -std::sin(a);
    turn.m[1][1] = std::cos(a);
    auto* spin = new CAIMatrix(star);
    spin->SetMatrix(turn);
    star->AddPrefixAI(spin);

    m_pOwner->UpdateMatrices(false);
    const gfx::Matrix placement =
        gfx::MatrixTranslation(m_pOwner->m_mWorld.m[3][0] + v.x, m_pOwner->m_mWorld.m[3][1] + v.y,
                               m_pOwner->m_mWorld.m[3][2] + kStarDepth);
    auto* carrier = new CAIMatrix(star);
    carrier->SetMatrix(placement);
    star->AddSuffixAI(carrier);
    star->m_mLocal = placement;
    star->UpdateMatrices(true);

    if (!m_aColors.empty())
    {
        const std::uint32_t colour = m_aColors[static_cast<long long>(m_aColors.size()) * plat::Random() / 32768];
        if (star->m_pModel)
            star->m_pModel->SetTextureFactor(colour);
    }
    if (m_bSpawnAsChild)
        m_pOwner->AppendChild(star);
    star->UpdateVisibility();
    return true;
}
