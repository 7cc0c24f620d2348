// A camera: where it stands and looks (view matrix, normalised view direction) and how it
// projects (field of view, aspect, near and far distances). A 2D camera maps a screen of
// pixels (640 by 480, or the back buffer's size) so that drawing with x negated in its world
// matrix addresses it from the top-left corner, x to the right and y downwards.
#pragma once

#include "platform/gfx/states.h"
#include "platform/vec.h"

class CCamera
{
  public:
    // Eye at the origin looking along +z with +y up; field of view pi/4, aspect 1, near 1, far
    // 1000.
    CCamera(bool b2D, bool bFixed640x480);

    // Stores the placement and recomputes the direction and the view matrix.
    void SetView(const plat::Vec3& eye, const plat::Vec3& lookAt, const plat::Vec3& up);
    // Stores the projection's numbers and recomputes its matrix (the identity in 2D mode).
    void SetProjection(float fov, float aspect, float nearDistance, float farDistance);
    // Both matrices again from the stored values (a 2D camera takes the screen size anew).
    void Update();

    bool m_b2D;
    bool m_bFixed640x480;
    plat::Vec3 m_vEye, m_vLookAt, m_vUp;
    // The look-at point minus the eye, normalised; zero when the two coincide.
    plat::Vec3 m_vDirection;
    gfx::Matrix m_matView;
    float m_fFOV = 0, m_fAspect = 0, m_fNear = 0, m_fFar = 0; // vertical field of view in radians
    gfx::Matrix m_matProjection;
};
