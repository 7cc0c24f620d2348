#include "render/camera_manager.h"

#include "app/d3d_application.h"

#include <cmath>
#include <limits>

CCameraManager::CCameraManager() : m_Camera2D(true, true)
{
    m_Cameras.push_back(CCamera(false, true));
    CCamera& camera = m_Cameras[0];
    camera.SetView(kEye, kLookAt, kUp);
    camera.SetProjection(kFieldOfView, BackBufferAspect(camera.m_fAspect), kNear, kFar);
    s_b3DCurrent = s_b2DCurrent = false;
}

float CCameraManager::BackBufferAspect(float fallback)
{
    if (!g_pD3DApp || g_pD3DApp->m_d3dsdBackBuffer.Height == 0)
        return fallback;
    return static_cast<float>(g_pD3DApp->m_d3dsdBackBuffer.Width) /
           static_cast<float>(g_pD3DApp->m_d3dsdBackBuffer.Height);
}

void CCameraManager::RestoreDeviceObjects()
{
    for (CCamera& camera : m_Cameras)
    {
        camera.m_fAspect = BackBufferAspect(camera.m_fAspect);
        camera.Update();
    }
    s_b3DCurrent = s_b2DCurrent = false;
}

void CCameraManager::SetTransforms3D(gfx::Device* device)
{
    if (s_b3DCurrent || !device)
        return;
    CCamera& camera = m_Cameras[0];
    camera.Update();
    device->SetTransform(gfx::TransformType::View, &camera.m_matView);
    device->SetTransform(gfx::TransformType::Projection, &camera.m_matProjection);
    s_b3DCurrent = true;
    s_b2DCurrent = false;
}

void CCameraManager::SetTransforms2D(gfx::Device* device)
{
    if (s_b2DCurrent || !device)
        return;
    m_Camera2D.Update();
    device->SetTransform(gfx::TransformType::View, &m_Camera2D.m_matView);
    device->SetTransform(gfx::TransformType::Projection, &m_Camera2D.m_matProjection);
    s_b2DCurrent = true;
    s_b3DCurrent = false;
}

void CCameraManager::UpdateShake()
{
    const float squared = m_vShake.x * m_vShake.x + m_vShake.y * m_vShake.y + m_vShake.z * m_vShake.z;
    const float length = std::sqrt(squared);
    if (length < kShakeStop)
        return;
    float shortened = length - kShakeDecay;
    if (shortened < std::numeric_limits<float>::epsilon())
        shortened = 0.0f;
    if (squared != 0.0f)
    {
        const float scale = shortened / length;
        m_vShake = {m_vShake.x * scale, m_vShake.y * scale, m_vShake.z * scale};
    }
    m_fShakePhase += 1.0f;
    const float s = -std::sin(m_fShakePhase);

    CCamera& camera = m_Cameras[0];
    camera.SetView(kEye, kLookAt, {s * m_vShake.x, s * m_vShake.y, s * m_vShake.z + 1.0f});
    camera.SetProjection(kFieldOfView + s * shortened, BackBufferAspect(camera.m_fAspect), kNear, kFar);
    s_b3DCurrent = s_b2DCurrent = false;
}
