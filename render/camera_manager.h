// The two cameras everything is drawn through: camera 0, the 3D camera of the scene, and the
// 2D camera of screen-space drawing (a fixed 640 by 480 screen). Putting a camera on the device
// costs nothing when it is there already; a restore recomputes camera 0 for the back buffer's
// aspect; a decaying shake of camera 0 runs once per game step.
#pragma once

#include "core/singleton.h"
#include "platform/gfx/device.h"
#include "render/camera.h"

#include <vector>

class CCameraManager : public tmSingleton<CCameraManager>
{
  public:
    // The placement and projection of camera 0 when it is not shaking.
    static constexpr plat::Vec3 kEye{0.0f, 10.0f, 25.0f};
    static constexpr plat::Vec3 kLookAt{0.0f, -10.0f, 0.0f};
    static constexpr plat::Vec3 kUp{0.0f, 0.0f, 1.0f};
    static constexpr float kFieldOfView = 0.7853982f; // pi/4
    static constexpr float kNear = 1.0f, kFar = 300.0f;
    // What a shake loses per step, and the length under which it stops.
    static constexpr float kShakeDecay = 0.002f, kShakeStop = 0.001f;

    CCameraManager();
    virtual ~CCameraManager() = default;

    // After a device creation or reset: camera 0 takes the back buffer's aspect. Neither camera
    // counts as on the device afterwards.
    void RestoreDeviceObjects();
    // Camera 0's or the 2D camera's view and projection onto the device, unless that camera is
    // on it already.
    void SetTransforms3D(gfx::Device* device);
    void SetTransforms2D(gfx::Device* device);
    bool IsFixed640x480() const { return m_Camera2D.m_bFixed640x480; }
    // One game step of the shake: its length shrinks by kShakeDecay, camera 0's up vector and
    // field of view swing with it.
    void UpdateShake();

    CCamera& GetCamera(std::size_t index = 0) { return m_Cameras[index]; }

    // Camera 0 only; nothing adds or removes cameras.
    std::vector<CCamera> m_Cameras;
    CCamera m_Camera2D;
    // A shake starts when this is set: its length is the amplitude (radians).
    plat::Vec3 m_vShake;
    float m_fShakePhase = 0.0f;

    // Which camera's transforms are on the device (at most one of the two).
    static inline bool s_b3DCurrent = false;
    static inline bool s_b2DCurrent = false;

  private:
    // The back buffer's width over its height; `fallback` while there is none or it has no
    // height (a minimised window).
    static float BackBufferAspect(float fallback);
};
