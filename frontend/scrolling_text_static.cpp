#include "frontend/scrolling_text_static.h"

#include "core/debug_log.h"
#include "core/file_functions.h"
#include "core/localisation.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "entities/entity_manager.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <strings.h>

namespace
{

// The identity with the scale on the diagonal and the translation.
gfx::Matrix ScaledAt(const plat::Vec3& scale, const plat::Vec3& position)
{
    gfx::Matrix m = gfx::Matrix::Identity();
    m.m[0][0] = scale.x;
    m.m[1][1] = scale.y;
    m.m[2][2] = scale.z;
    m.m[3][0] = position.x;
    m.m[3][1] = position.y;
    m.m[3][2] = position.z;
    return m;
}

} // namespace

CAIScrollingTextStatic::CAIScrollingTextStatic(const enXml* element) : CAIFrontendControl(element)
{
    std::string justification = "Left";
    if (element)
    {
        element->GetVector3Value(CNameAtom("p3LeftUpCorner"), m_vLeftUpCorner);
        element->GetVector3Value(CNameAtom("p3RightDownCorner"), m_vRightDownCorner);
        element->GetFloatValue(CNameAtom("fScaleHeaderHeight"), m_fScaleHeaderHeight);
        element->GetFloatValue(CNameAtom("fScaleFooterHeight"), m_fScaleFooterHeight);
        element->GetFloatValue(CNameAtom("fFadeHeaderHeight"), m_fFadeHeaderHeight);
        element->GetFloatValue(CNameAtom("fFadeFooterHeight"), m_fFadeFooterHeight);
        element->GetStringValue(CNameAtom("sJustification"), justification);
        element->GetVector3Value(CNameAtom("p3TextSize"), m_vTextSize);
        element->GetFloatValue(CNameAtom("fRowsIndent"), m_fRowsIndent);
        element->GetFloatValue(CNameAtom("fScrollSpeed"), m_fScrollSpeed);
        element->GetBoolValue(CNameAtom("bKillOnFinish"), m_bKillOnFinish);
        std::string path;
        if (element->GetStringValue(CNameAtom("sTextTemplateXml"), path) && !path.empty())
            m_sTextTemplateXml = ResolveRelativePath(path, element->GetFileName());
        if (const enXml* text = element->FindChild(CNameAtom("Text")))
            for (const enXml* line = text->GetFirstChild(); line; line = line->GetNextSibling())
            {
                std::string value;
                line->GetOwnStringValue(value);
                m_Lines.push_back(value);
            }
        if (m_sTextTemplateXml.empty())
            CDebugLog::Instance()->Print(
                2,
                "Warning. Scroll text static does not contain valid text template xml. "
                "Text will not be displayed. Xml: %s.",
                element->GetRootName().c_str());
    }
    if (std::fabs(m_fScrollSpeed) > FLT_EPSILON)
        m_iTicksPerLine = static_cast<int>(m_fRowsIndent / m_fScrollSpeed);

    if (strcasecmp(justification.c_str(), "Center") == 0)
    {
        m_iJustification = J_Center;
        m_vSpawnPoint = {(m_vLeftUpCorner.x + m_vRightDownCorner.x) / 2, m_vRightDownCorner.y,
                         m_vRightDownCorner.z / 2};
    }
    else if (strcasecmp(justification.c_str(), "Right") == 0)
    {
        m_iJustification = J_Right;
        m_vSpawnPoint = {m_vRightDownCorner.x, m_vRightDownCorner.y, m_vRightDownCorner.z};
    }
    else
    {
        if (strcasecmp(justification.c_str(), "Left") != 0)
            CDebugLog::Instance()->Print(
                2, "Warning. Wrong justification constant met: %s. In file %s. Using default.",
                justification.c_str(), element ? element->GetFileName().c_str() : "");
        m_vSpawnPoint = {m_vLeftUpCorner.x, m_vRightDownCorner.y, 0};
    }
    m_vSpawnPoint.y += m_fScaleFooterHeight; // a new line starts at the bottom of the footer band
    Register();
}

CAIScrollingTextStatic::~CAIScrollingTextStatic()
{
    Unregister();
}

void CAIScrollingTextStatic::Spawn()
{
    CEntity* line = nullptr;
    if (!m_sTextTemplateXml.empty() && m_pOwner)
        line = enEntityManager::Instance()->CreateEntityFromFile(m_sTextTemplateXml);
    if (line)
    {
        line->m_mLocal = ScaledAt({0, 0, 0}, m_vSpawnPoint);
        line->m_sText =
            CLocalisation::Instance()->TranslateString(m_Lines[static_cast<std::size_t>(m_iLinesSpawned)]);
        ++m_iLinesSpawned;
        m_pOwner->AppendChild(line);
        m_pOwner->UpdateVisibility();
        m_LineEntities.push_back({line, line->m_iID});
    }
    m_iTicksSinceSpawn = 0;
}

bool CAIScrollingTextStatic::MoveLine(CEntity* line)
{
    const float top = m_vLeftUpCorner.y, bottom = m_vRightDownCorner.y;
    const float header = m_fScaleHeaderHeight, footer = m_fScaleFooterHeight, speed = m_fScrollSpeed;
    float y = line->m_mLocal.m[3][1];
    if (y < top - header)
        return false;
    float factor = 1.0f;
    float step = speed;
    if (y < top)
    {
        factor = 1.0f - (top - y) / header;
        step = speed * std::max(factor, 0.3f);
    }
    else if (y >= bottom)
    {
        factor = 1.0f - (y - bottom) / footer;
        step = speed * std::max(factor, 0.3f);
    }
    y -= step;
    const plat::Vec3 scale{factor * m_vTextSize.x, factor * m_vTextSize.y, factor * m_vTextSize.z};
    line->m_mLocal = ScaledAt(scale, {line->m_mLocal.m[3][0], y, line->m_mLocal.m[3][2]});

    if (m_fFadeHeaderHeight > FLT_EPSILON && m_fFadeFooterHeight > FLT_EPSILON)
    {
        float alpha = 255.0f;
        if (y < top)
            alpha = 0;
        else if (y < top + m_fFadeHeaderHeight)
            alpha = (y - top) / m_fFadeHeaderHeight * 255.0f;
        else if (y > bottom)
            alpha = 0;
        else if (y <= bottom - m_fFadeFooterHeight)
            alpha = 255.0f;
        else
            alpha = (bottom - y) / m_fFadeFooterHeight * 255.0f;
        line->SetAlpha(static_cast<int>(alpha), false);
    }
    return true;
}

void CAIScrollingTextStatic::Tick()
{
    if (m_iLinesSpawned < static_cast<int>(m_Lines.size()))
    {
        ++m_iTicksSinceSpawn;
        if (m_iTicksSinceSpawn >= m_iTicksPerLine)
            Spawn();
    }
    enEntityManager* manager = enEntityManager::s_pInstance; // never made anew here
    for (auto it = m_LineEntities.begin(); it != m_LineEntities.end();)
    {
        CEntity* line = it->pEntity;
        // A scene reset may have deleted the line already: it is only forgotten.
        if (!manager || !manager->ContainsEntity(line, it->iID))
        {
            it = m_LineEntities.erase(it);
            continue;
        }
        if (!MoveLine(line))
        {
            line->Kill();
            it = m_LineEntities.erase(it);
            continue;
        }
        ++it;
    }
    if (m_bKillOnFinish && m_iLinesSpawned >= static_cast<int>(m_Lines.size()) && m_LineEntities.empty() &&
        m_pOwner)
        m_pOwner->Kill();
}
