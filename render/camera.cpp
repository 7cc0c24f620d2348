#include "render/camera.h"

#include "app/d3d_application.h"
#include "core/math_constants.h"

#include <cmath>
#include "platform/gfx/math.h"

CCamera::CCamera(bool b2D, bool bFixed640x480) : m_b2D(b2D), m_bFixed640x480(bFixed640x480)
{
    SetView(g_vZero, g_vUnitZ, g_vUnitY);
    SetProjection(0.7853982f, 1.0f, 1.0f, 1000.0f);
}

void CCamera::SetView(const plat::Vec3& eye, const plat::Vec3& lookAt, const plat::Vec3& up)
{
    m_vEye = eye;
    m_vLookAt = lookAt;
    m_vUp = up;
    const plat::Vec3 d{lookAt.x - eye.x, lookAt.y - eye.y, lookAt.z - eye.z};
    const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
    if (squared != 0.0f)
    {
        const float length = std::sqrt(squared);
        m_vDirection = {d.x / length, d.y / length, d.z / length};
    }
    else
        m_vDirection = d;
    m_matView = gfx::MatrixLookAtLH(eye, lookAt, up);
    if (!m_b2D)
        return;

    // Screen pixels: scale x and y to the clip range and move the origin to the top-left corner.
    float width = 640.0f, height = 480.0f;
    if (!m_bFixed640x480 && g_pD3DApp && g_pD3DApp->m_d3dsdBackBuffer.Width &&
        g_pD3DApp->m_d3dsdBackBuffer.Height)
    {
        width = static_cast<float>(g_pD3DApp->m_d3dsdBackBuffer.Width);
        height = static_cast<float>(g_pD3DApp->m_d3dsdBackBuffer.Height);
    }
    const float sx = -2.0f / width, sy = -2.0f / height;
    for (int c = 0; c < 3; ++c)
    {
        m_matView.m[0][c] *= sx;
        m_matView.m[1][c] *= sy;
    }
    m_matView.m[3][0] = -1.0f;
    m_matView.m[3][1] = 1.0f;
    m_matView.m[3][2] = 0.0001f;
}

void CCamera::SetProjection(float fov, float aspect, float nearDistance, float farDistance)
{
    m_fFOV = fov;
    m_fAspect = aspect;
    m_fNear = nearDistance;
    m_fFar = farDistance;
    m_matProjection =
        m_b2D ? gfx::Matrix::Identity() : gfx::MatrixPerspectiveFovLH(fov, aspect, nearDistance, farDistance);
}

void CCamera::Update()
{
    SetView(m_vEye, m_vLookAt, m_vUp);
    SetProjection(m_fFOV, m_fAspect, m_fNear, m_fFar);
}
