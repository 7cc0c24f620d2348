#include "game/effects/ai_sparks_generator.h"

#include "core/split_string.h"
#include "core/xml.h"
#include "entities/entity_manager.h"
#include "game/effects/particle_names.h"
#include "platform/gfx/math.h"
#include "platform/random.h"

namespace
{
const CNameAtom kDelay("iDelay"), kRandomSpawn("bRandomSpawn"), kParticlesNames("sParticlesNames"),
    kPositionsTable("PositionsTable"), kScaleMin("fScaleMin"), kScaleMax("fScaleMax"), kValue("Value");
} // namespace

CAISparksGenerator::CAISparksGenerator(const enXml* element)
{
    if (element)
    {
        element->GetIntValue(kDelay, m_iDelay);
        element->GetBoolValue(kRandomSpawn, m_bRandomSpawn);
        std::string names;
        if (element->GetStringValue(kParticlesNames, names))
            SplitString(names, ",;", m_aParticleNames);
        if (const enXml* table = element->FindChild(kPositionsTable))
            for (const enXml* child = table->GetFirstChild(); child; child = child->GetNextSibling())
            {
                plat::Vec3 position{0.0f, 0.0f, 0.0f};
                child->GetVector3Attribute(kValue, position);
                m_aPositions.push_back(position);
            }
        element->GetFloatValue(kScaleMin, m_fScaleMin);
        element->GetFloatValue(kScaleMax, m_fScaleMax);
    }
    if (m_iDelay <= 0)
        m_iDelay = 1;
}

void CAISparksGenerator::Tick()
{
    if (m_iTickCounter == 0 || (m_iTickCounter - 1) % m_iDelay == 0)
    {
        if (m_aParticleNames.empty())
            return;
        const int index =
            effects::ChooseParticleName(static_cast<int>(m_aParticleNames.size()), m_bRandomSpawn, m_iNameIndex);
        plat::Vec3 p{0.0f, 0.0f, 0.0f};
        if (!m_aPositions.empty())
            p = m_aPositions[static_cast<long long>(m_aPositions.size()) * plat::Random() / 32768];
        const float s =
            m_fScaleMin + static_cast<float>(plat::Random()) * (m_fScaleMax - m_fScaleMin) / 32767.0f;
        gfx::Matrix placement = gfx::MatrixScaling(s, s, s);
        placement.m[3][0] = p.x;
        placement.m[3][1] = p.y;
        placement.m[3][2] = p.z;
        enEntityManager::Instance()->CreateEntityByNameWithMatrix(m_aParticleNames[index], placement, false);
    }
    ++m_iTickCounter;
}
