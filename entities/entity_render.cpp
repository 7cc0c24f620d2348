// What one entity draws (its model or its text label, and the optional debug volumes), its
// render key and the render order, and its part in the device-object steps.
#include "entities/entity.h"

#include "app/d3d_application.h"
#include "app/global_options.h"
#include "entities/motion_math.h"
#include "render/camera_manager.h"
#include "render/d3d_font.h"
#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/model.h"

#include <cmath>


namespace
{
const enGlobalOptions* Options()
{
    return enGlobalOptions::s_pInstance;
}
} // namespace

void CEntity::Render()
{
    if (!m_bEffectivelyVisible)
        return;
    if (m_bTextLabel)
    {
        if (!m_pFont || !m_pFont->IsUsable())
            return; // a label without a font draws nothing, debug volumes included
        // Everything deferred so far lies under the text.
        CDeferralBuffer::Instance()->FlushAll();
        gfx::Device* device = AppDevice();
        if (device)
            CCameraManager::Instance()->SetTransforms3D(device);
        m_pFont->DrawText(m_mWorld.m[3][0], m_mWorld.m[3][1], m_mWorld.m[3][2], motion::RowLength(m_mWorld, 0),
                          motion::RowLength(m_mWorld, 1), m_sText, m_dwTextColor, m_dwTextFlags);
    }
    else if (m_pModel)
        m_pModel->Render(m_mWorld); // at once, or through the deferral buffer

    const enGlobalOptions* options = Options();
    if (options && options->bRenderBoundingBoxes && !IsEmptyBox(m_WorldBox))
    {
        if (m_b2D)
        {
            const float rect[4] = {std::fmin(m_WorldBox.vMin.x, m_WorldBox.vMax.x),
                                   std::fmin(m_WorldBox.vMin.y, m_WorldBox.vMax.y),
                                   std::fmax(m_WorldBox.vMin.x, m_WorldBox.vMax.x),
                                   std::fmax(m_WorldBox.vMin.y, m_WorldBox.vMax.y)};
            CDrawQueue::Instance()->AddRectangle(rect);
        }
        else
        {
            const float box[6] = {m_WorldBox.vMin.x, m_WorldBox.vMin.y, m_WorldBox.vMin.z,
                                  m_WorldBox.vMax.x, m_WorldBox.vMax.y, m_WorldBox.vMax.z};
            CDrawQueue::Instance()->AddBox(box);
        }
    }
    if (options && options->bRenderBoundingSpheres && m_WorldSphere.fRadius >= xbounds::kMinNormal &&
        m_pModel && !m_pModel->b2D)
    {
        CDrawQueue* queue = CDrawQueue::Instance();
        queue->PushColour();
        queue->SetColour(0x5FFFFFFF);
        const float sphere[4] = {m_WorldSphere.vCenter.x, m_WorldSphere.vCenter.y, m_WorldSphere.vCenter.z,
                                 m_WorldSphere.fRadius};
        queue->AddSphere(sphere, 15, 15);
        queue->PopColour();
    }
}

void CEntity::UpdateRenderKey(const plat::Vec3& d)
{
    if (m_bTextLabel)
        m_b2D = m_bAlpha = true;
    else if (m_pModel)
    {
        m_b2D = m_pModel->b2D;
        m_bAlpha = m_pModel->bUseAlpha;
        m_bShadowReceiver = m_pModel->bReceiveShadow;
    }
    else if (m_pParent)
    {
        m_b2D = m_pParent->m_b2D;
        UpdateRenderPriority(false);
    }
    if (m_b2D)
        m_fDist = m_mWorld.m[3][2];
    else
        m_fDist = (m_WorldBox.vMin.x + m_WorldBox.vMax.x) / 2 * d.x +
                  (m_WorldBox.vMin.y + m_WorldBox.vMax.y) / 2 * d.y +
                  (m_WorldBox.vMin.z + m_WorldBox.vMax.z) / 2 * d.z;
}

void CEntity::UpdateRenderPriority(bool force)
{
    if (!force && m_iRenderPriority != -1)
        return;
    if (m_b2D)
        m_iRenderPriority = m_bAlpha ? kPriorityAlpha2D : kPriorityOpaque2D;
    else if (m_bShadowReceiver)
        m_iRenderPriority = m_bAlpha ? kPriorityAlphaReceiver : kPriorityOpaqueReceiver;
    else
        m_iRenderPriority = m_bAlpha ? kPriorityAlpha3D : kPriorityOpaque3D;
}

bool CEntity::CompareRenderOrder(const CEntity* a, const CEntity* b)
{
    if (a->m_iRenderPriority != b->m_iRenderPriority)
        return a->m_iRenderPriority < b->m_iRenderPriority;
    if (a->m_b2D || a->m_bAlpha)
        return a->m_fDist > b->m_fDist; // far to near
    return a->m_fDist < b->m_fDist;     // near to far
}

// The four steps forward to the model's steps of the same names; an entity without a model
// always succeeds, and a model's failure reaches the entity manager, which stops at it.
gfx::Result CEntity::InitDeviceObjects(gfx::Device* device)
{
    return m_pModel ? m_pModel->InitDeviceObjects(device) : 0;
}

gfx::Result CEntity::RestoreDeviceObjects()
{
    return m_pModel ? m_pModel->RestoreDeviceObjects() : 0;
}

gfx::Result CEntity::InvalidateDeviceObjects()
{
    return m_pModel ? m_pModel->InvalidateDeviceObjects() : 0;
}

gfx::Result CEntity::DeleteDeviceObjects()
{
    return m_pModel ? m_pModel->DeleteDeviceObjects() : 0;
}
