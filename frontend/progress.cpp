#include "frontend/progress.h"

#include "core/broker.h"
#include "core/xml.h"
#include "entities/entity.h"
#include "render/model.h"

#include <cmath>

CAIProgress::CAIProgress(const enXml* element) : CAIProgress(element, true) {}

CAIProgress::CAIProgress(const enXml* element, bool /*registerControl*/) : CAIFrontendControl(element)
{
    Register();
    if (!element)
        return;
    element->GetFloatValue(CNameAtom("fInitialValue"), m_fValue);
    element->GetStringValue(CNameAtom("sBrokerPath"), m_sBrokerPath);
    element->GetBoolValue(CNameAtom("bVertical"), m_bVertical);
}

CAIProgress::~CAIProgress()
{
    Unregister();
}

CModel* CAIProgress::PrepareTick()
{
    CModel* model = m_pOwner ? m_pOwner->m_pModel.get() : nullptr;
    if (m_bPlanePending)
    {
        if (model)
            m_iClipPlaneIndex = static_cast<int>(model->AddClipPlane({0, 0, 0, 0}));
        m_bPlanePending = false;
    }
    if (m_iClipPlaneIndex < 0 || !model)
        return nullptr;
    CBroker* broker = GetBroker();
    if (!m_sBrokerPath.empty() && broker)
        broker->GetFloatSubParameter(m_sBrokerPath, m_fValue);
    return model;
}

std::array<float, 4> CAIProgress::BarPlane(const plat::Box3& box, float value, bool vertical)
{
    if (!vertical)
        return {-1, 0, 0, box.vMin.x + std::fabs(box.vMax.x - box.vMin.x) * value * 0.01f};
    // A flat model's box is measured after its turn into the screen's plane (box y = -z of the
    // mesh, growing down the screen), while the plane applies in the mesh's own frame: the cut
    // runs along -z from the box's bottom edge (its largest y, the mesh's smallest z) upward.
    return {0, 0, -1, std::fabs(box.vMax.y - box.vMin.y) * value * 0.01f - box.vMax.y};
}

void CAIProgress::Tick()
{
    if (CModel* model = PrepareTick())
        model->SetClipPlane(static_cast<std::size_t>(m_iClipPlaneIndex),
                            BarPlane(model->m_BoundingBox, m_fValue, m_bVertical));
}
