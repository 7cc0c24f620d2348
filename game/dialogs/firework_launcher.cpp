#include "game/dialogs/firework_launcher.h"

#include "core/split_string.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"
#include "media/music_manager.h"
#include "platform/random.h"
#include "render/model.h"

#include <cmath>
#include <cstdint>

namespace
{

// rand() x count / 32768: an index below `count` (or an offset within it), never overflowing.
int Pick(std::int64_t count)
{
    return static_cast<int>(plat::Random() * count / (plat::kRandomMax + 1));
}

} // namespace

void CFireworkLauncher::ReadSettings(const enXml* element)
{
    const enXml* settings = element ? element->FindChild(CNameAtom("FireWork")) : nullptr;
    if (!settings)
        return;
    std::string list;
    if (settings->GetStringValue(CNameAtom("sFireWorkEntities"), list))
        SplitString(list, ",;", m_FireWorkEntities);
    list.clear();
    if (settings->GetStringValue(CNameAtom("sFireWorkSounds"), list))
        SplitString(list, ",;", m_FireWorkSounds);
    settings->GetIntValue(CNameAtom("iFireWorkDelayMin"), m_iFireWorkDelayMin);
    settings->GetIntValue(CNameAtom("iFireWorkDelayMax"), m_iFireWorkDelayMax);
    settings->GetFloatValue(CNameAtom("fFireworkMarginLeft"), m_fFireworkMarginLeft);
    settings->GetFloatValue(CNameAtom("fFireworkMarginRight"), m_fFireworkMarginRight);
    settings->GetFloatValue(CNameAtom("fFireworkMarginTop"), m_fFireworkMarginTop);
    settings->GetFloatValue(CNameAtom("fFireworkMarginBottom"), m_fFireworkMarginBottom);
    settings->GetFloatValue(CNameAtom("fRestrictCenterWidth"), m_fRestrictCenterWidth);
    settings->GetFloatValue(CNameAtom("fRestrictCenterHeight"), m_fRestrictCenterHeight);
    if (const enXml* colours = settings->FindChild(CNameAtom("VertexColorsTable")))
        for (const enXml* colour = colours->GetFirstChild(); colour; colour = colour->GetNextSibling())
        {
            std::uint32_t value = 0xFFFFFFFF;
            colour->GetDwordAttribute(CNameAtom("Value"), value);
            m_VertexColorsTable.push_back(value);
        }
}

void CFireworkLauncher::Step()
{
    if (m_FireWorkEntities.empty())
        return;
    if (--m_iCountdown > 0)
        return;
    m_iCountdown = m_iFireWorkDelayMin + Pick(std::int64_t(m_iFireWorkDelayMax) - m_iFireWorkDelayMin + 1);
    const std::string& name =
        m_FireWorkEntities[static_cast<std::size_t>(Pick(std::ssize(m_FireWorkEntities)))];

    const std::int64_t width =
        static_cast<std::int64_t>(640.0f - m_fFireworkMarginLeft - m_fFireworkMarginRight) + 1;
    const std::int64_t height =
        static_cast<std::int64_t>(480.0f - m_fFireworkMarginTop - m_fFireworkMarginBottom) + 1;
    float x = 0.0f, y = 0.0f;
    bool free = false;
    for (int draw = 0; draw < kMaxPositionDraws && !free; ++draw)
    {
        x = static_cast<float>(Pick(width)) + m_fFireworkMarginLeft;
        y = static_cast<float>(Pick(height)) + m_fFireworkMarginTop;
        free = !(std::fabs(x - 320.0f) < m_fRestrictCenterWidth / 2 &&
                 std::fabs(y - 240.0f) < m_fRestrictCenterHeight / 2);
    }
    if (!free)
        return; // no room outside the centre: this launch is skipped

    gfx::Matrix matrix = gfx::Matrix::Identity();
    matrix.m[3][0] = x;
    matrix.m[3][1] = y;
    matrix.m[3][2] = kLaunchZ;
    CEntity* entity = enEntityManager::Instance()->CreateEntityByNameWithMatrix(name, matrix, false);
    // Without colours the model keeps its own.
    if (entity && entity->m_pModel && !m_VertexColorsTable.empty())
        entity->m_pModel->SetTextureFactor(
            m_VertexColorsTable[static_cast<std::size_t>(Pick(std::ssize(m_VertexColorsTable)))]);
    if (!m_FireWorkSounds.empty())
        CMusicManager::PlaySoundByName(
            m_FireWorkSounds[static_cast<std::size_t>(Pick(std::ssize(m_FireWorkSounds)))]);
}
