#include "game/hud/progress_level.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "render/model.h"

#include <cmath>

CAIProgressLevel::CAIProgressLevel(const enXml* element)
{
    if (!element)
        return;
    element->GetFloatValue(CNameAtom("fInitialValue"), m_fValue);
    element->GetStringValue(CNameAtom("sBrokerPath"), m_sBrokerPath);
    element->GetBoolValue(CNameAtom("bVertical"), m_bVertical);
    element->GetFloatValue(CNameAtom("fVerticalSize"), m_fVerticalSize);
    element->GetIntValue(CNameAtom("iTextureResolution"), m_iTextureResolution);
}

void CAIProgressLevel::Tick()
{
    if (!m_pOwner)
        return;
    CModel* model = m_pOwner->m_pModel.get();
    if (m_bFirstTick)
    {
        if (model)
        {
            m_iClipPlaneLow = static_cast<int>(model->AddClipPlane({0, 0, 0, 0}));
            m_iClipPlaneHigh = static_cast<int>(model->AddClipPlane({0, 0, 0, 0}));
        }
        m_bFirstTick = false;
    }
    if (m_iClipPlaneLow == -1 || m_iClipPlaneHigh == -1 || !model)
    {
        m_pOwner->m_bVisible = false;
        m_pOwner->UpdateVisibility();
        return;
    }
    if (!m_sBrokerPath.empty())
        CBroker::Instance()->GetFloatSubParameter(m_sBrokerPath, m_fValue);
    if (!m_bVertical)
        return;

    const plat::Box3& box = model->m_BoundingBox;
    const float height = std::fabs(box.vMax.y - box.vMin.y);
    const float t = height * m_fValue * 0.01f - box.vMax.y;
    const float half = m_fVerticalSize * 0.5f;
    model->SetClipPlane(static_cast<std::size_t>(m_iClipPlaneLow), {0, 0, -1, half + t});
    model->SetClipPlane(static_cast<std::size_t>(m_iClipPlaneHigh), {0, 0, 1, half - t});
    // The texture scrolls with the value; a resolution of 0 leaves it where it was.
    if (m_iTextureResolution != 0)
        model->SetUVShift(0.0f,
                          height / static_cast<float>(m_iTextureResolution) * (100.0f - m_fValue) * -0.0125f);
}
