#include "entities/ai_particle_generator.h"

#include "core/file_functions.h"
#include "core/split_string.h"
#include "core/xml.h"
#include "entities/ai_matrix.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "entities/motion_math.h"
#include "platform/gfx/math.h"
#include "platform/random.h"

namespace
{
const CNameAtom kSource("p3Source"), kDirection("p3Direction"), kRandomDirection("bRandomDirection"),
    kInheritSpawnerMatrix("bInheritSpawnerMatrix"), kDelay("iDelay"), kRandomSpawn("bRandomSpawn"),
    kSpawnAsChild("bSpawnAsChild"), kParticleName("sParticleName"), kParticlesNames("sParticlesNames"),
    kParticleFile("sParticleFile"), kValue("Value");

constexpr float kRandomAngleStep = 9.5876727e-05f; // pi / 32767

} // namespace

CAIParticleGenerator::CAIParticleGenerator(const enXml* element)
{
    if (!element)
        return;
    element->GetVector3Value(kSource, m_vSource);
    element->GetVector3Value(kDirection, m_vDirection);
    element->GetBoolValue(kRandomDirection, m_bRandomDirection);
    element->GetBoolValue(kInheritSpawnerMatrix, m_bInheritSpawnerMatrix);
    element->GetIntValue(kDelay, m_iDelay);
    element->GetBoolValue(kRandomSpawn, m_bRandomSpawn);
    element->GetBoolValue(kSpawnAsChild, m_bSpawnAsChild);
    std::string name, names;
    element->GetStringValue(kParticleName, name);
    element->GetStringValue(kParticlesNames, names);

    std::vector<std::string> nameList;
    SplitString(names, ",;", nameList);
    if (!name.empty())
        nameList.push_back(name);

    // Files named directly come first, relative to this document.
    for (const enXml* child = element->GetFirstChild(); child; child = child->GetNextSibling())
    {
        std::string path;
        if (child->m_Name != kParticleFile || !child->GetStringAttribute(kValue, path))
            continue;
        path = ResolveRelativePath(path, element->GetFileName());
        if (!path.empty())
            m_ParticleFiles.push_back(path);
    }
    for (const std::string& entityName : nameList)
    {
        std::string path = enEntityManager::Instance()->GetFileNameByEntityName(entityName);
        if (!path.empty())
            m_ParticleFiles.push_back(std::move(path));
    }
    if (m_iDelay <= 0)
        m_iDelay = 1;
}

void CAIParticleGenerator::Tick()
{
    if (!m_pOwner)
        return;
    const bool spawnTick = m_iTickCount == 0 || (m_iTickCount - 1) % m_iDelay == 0;
    if (spawnTick)
    {
        if (m_ParticleFiles.empty())
            return;
        const unsigned n = unsigned(m_ParticleFiles.size());
        unsigned i;
        if (n == 1)
            i = 0;
        else if (m_bRandomSpawn)
            i = unsigned(plat::Random()) * n / unsigned(plat::kRandomMax);
        else
            i = m_iNextParticle + 1 >= n ? 0 : m_iNextParticle + 1;
        if (i >= n)
            i = n - 1;
        m_iNextParticle = i;

        if (CEntity* particle = enEntityManager::Instance()->CreateEntityFromFile(m_ParticleFiles[i]))
        {
            if (m_bSpawnAsChild)
            {
                m_pOwner->AppendChild(particle); // unlinks it from any parent first
                m_pOwner->UpdateVisibility();
            }

            gfx::Matrix spawn = gfx::Matrix::Identity();
            if (m_bRandomDirection)
            {
                const float a = float(plat::Random()) * kRandomAngleStep;
                const float b = float(plat::Random()) * kRandomAngleStep;
                const float c = float(plat::Random()) * kRandomAngleStep;
                const gfx::Matrix turn = motion::RotationXYZ(c, b, a);
                auto* carrier = new CAIMatrix(particle);
                carrier->SetMatrix(turn);
                particle->AddPrefixAI(carrier);
                particle->m_mLocal = AffineMultiply(turn, particle->m_mLocal);
            }
            else
                spawn = motion::RotationXYZ(m_vDirection.x, m_vDirection.y, m_vDirection.z);
            motion::SetTranslation(spawn, m_vSource);

            m_pOwner->UpdateMatrices(false);
            gfx::Matrix placement;
            if (m_bInheritSpawnerMatrix)
                placement = AffineMultiply(spawn, m_pOwner->m_mWorld);
            else if (!m_bSpawnAsChild)
            {
                // The generator's position, but not its turn or scale.
                const plat::Vec3 at = motion::GetTranslation(m_pOwner->m_mWorld);
                placement = AffineMultiply(spawn, gfx::MatrixTranslation(at.x, at.y, at.z));
            }
            else
                placement = spawn;
            auto* carrier = new CAIMatrix(particle);
            carrier->SetMatrix(placement);
            particle->AddSuffixAI(carrier);
            particle->m_mLocal = AffineMultiply(particle->m_mLocal, placement);
            particle->UpdateMatrices(true);
        }
    }
    ++m_iTickCount;
}
