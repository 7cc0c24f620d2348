// The cameras: camera 0's placement and direction, the 2D camera's mapping of the 640 by 480
// screen, transforms set only when the camera changes, the aspect after a restore (a minimised
// window keeps it), and the shake's decay.
#include "platform/gfx/math.h"
#include "render/camera_manager.h"
#include "tests/render/render_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace
{

class CameraTest : public testing::Test
{
  protected:
    CameraTest() : device(MakeRecordingDevice(800, 600)), frame(device, 800, 600)
    {
        device->AddRef(); // the frame holds one reference, the test another
        CCameraManager::DestroyInstance();
    }
    ~CameraTest() override
    {
        CCameraManager::DestroyInstance();
        device->Release();
    }

    gfx::Matrix Transform(gfx::TransformType type)
    {
        gfx::Matrix m;
        device->GetTransform(type, &m);
        return m;
    }

    gfx::RecordingDevice* device;
    RenderFrame frame;
};

bool Same(const gfx::Matrix& a, const gfx::Matrix& b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void ExpectVec(const plat::Vec3& v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

TEST_F(CameraTest, CameraZeroLooksDownAtTheFieldWithTheBackBuffersAspect)
{
    CCamera& camera = CCameraManager::Instance()->GetCamera();
    ExpectVec(camera.m_vDirection, 0.0f, -0.6247f, -0.7809f);
    EXPECT_FLOAT_EQ(camera.m_fAspect, 800.0f / 600.0f);
    EXPECT_FLOAT_EQ(camera.m_fFOV, 0.7853982f);
    EXPECT_FALSE(camera.m_b2D);
    // The look-at point lies on the view axis, in front of the eye.
    plat::Vec3 at = gfx::Vec3TransformCoord(CCameraManager::kLookAt, camera.m_matView);
    ExpectVec(at, 0.0f, 0.0f, std::sqrt(20.0f * 20.0f + 25.0f * 25.0f));

    CCamera still(false, false);
    still.SetView({1, 2, 3}, {1, 2, 3}, {0, 1, 0});
    ExpectVec(still.m_vDirection, 0, 0, 0, 0);
}

TEST_F(CameraTest, TheTwoDCameraAddressesA640By480ScreenFromItsTopLeftCorner)
{
    // A bigger back buffer changes nothing: the 2D screen is fixed.
    frame.m_d3dsdBackBuffer.Width = 1024;
    frame.m_d3dsdBackBuffer.Height = 768;
    CCameraManager* cameras = CCameraManager::Instance();
    EXPECT_TRUE(cameras->IsFixed640x480());
    cameras->SetTransforms2D(device);
    // Drawing negates x in its world matrix.
    const gfx::Matrix world = gfx::MatrixScaling(-1, 1, 1);
    const gfx::Matrix all =
        gfx::MatrixMultiply(gfx::MatrixMultiply(world, Transform(gfx::TransformType::View)),
                            Transform(gfx::TransformType::Projection));
    struct Case
    {
        plat::Vec3 pixel;
        float x, y, z;
    } cases[] = {{{0, 0, 0}, -1, 1, 0.0001f},
                 {{640, 480, 0}, 1, -1, 0.0001f},
                 {{320, 240, 0.5f}, 0, 0, 0.5001f},
                 {{160, 360, 0}, -0.5f, -0.5f, 0.0001f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.pixel.x << ", " << c.pixel.y);
        float clip[4];
        gfx::Vec3Transform(c.pixel, all, clip);
        EXPECT_NEAR(clip[0], c.x, 1e-5f);
        EXPECT_NEAR(clip[1], c.y, 1e-5f);
        EXPECT_NEAR(clip[2], c.z, 1e-5f);
        EXPECT_FLOAT_EQ(clip[3], 1.0f);
    }
}

TEST_F(CameraTest, TransformsAreSetOnlyWhenTheCameraChanges)
{
    CCameraManager* cameras = CCameraManager::Instance();
    const gfx::Matrix marker = gfx::MatrixTranslation(7, 7, 7);
    cameras->SetTransforms3D(device);
    const gfx::Matrix view3D = Transform(gfx::TransformType::View);
    EXPECT_TRUE(Same(view3D, cameras->GetCamera().m_matView));

    // A second call leaves the device alone: the marker stays.
    device->SetTransform(gfx::TransformType::View, &marker);
    cameras->SetTransforms3D(device);
    EXPECT_EQ(Transform(gfx::TransformType::View).m[3][0], 7.0f);

    cameras->SetTransforms2D(device);
    EXPECT_EQ(Transform(gfx::TransformType::View).m[3][0], -1.0f);
    device->SetTransform(gfx::TransformType::View, &marker);
    cameras->SetTransforms3D(device);
    EXPECT_TRUE(Same(view3D, Transform(gfx::TransformType::View)));

    // A restore forgets which camera is on the device.
    device->SetTransform(gfx::TransformType::View, &marker);
    cameras->RestoreDeviceObjects();
    cameras->SetTransforms3D(device);
    EXPECT_TRUE(Same(view3D, Transform(gfx::TransformType::View)));
}

TEST_F(CameraTest, RestoreFollowsTheBackBufferAndAMinimisedWindowKeepsTheAspect)
{
    CCameraManager* cameras = CCameraManager::Instance();
    frame.m_d3dsdBackBuffer.Width = 1024;
    frame.m_d3dsdBackBuffer.Height = 512;
    cameras->RestoreDeviceObjects();
    EXPECT_FLOAT_EQ(cameras->GetCamera().m_fAspect, 2.0f);

    frame.m_d3dsdBackBuffer.Height = 0;
    cameras->RestoreDeviceObjects();
    EXPECT_FLOAT_EQ(cameras->GetCamera().m_fAspect, 2.0f);
    cameras->m_vShake = {0.01f, 0, 0};
    cameras->UpdateShake();
    EXPECT_FLOAT_EQ(cameras->GetCamera().m_fAspect, 2.0f);
    for (const auto& row : cameras->GetCamera().m_matProjection.m)
        for (float v : row)
            EXPECT_TRUE(std::isfinite(v));
}

TEST_F(CameraTest, AShakeDecaysByAStepAndEndsBelowTheThreshold)
{
    CCameraManager* cameras = CCameraManager::Instance();
    CCamera& camera = cameras->GetCamera();
    const float s = -std::sin(1.0f);

    // 0.0025 shakes once and leaves a residue of 0.0005, too small to go on: the tilt stays.
    cameras->m_vShake = {0.0025f, 0, 0};
    cameras->SetTransforms3D(device);
    cameras->UpdateShake();
    EXPECT_FALSE(CCameraManager::s_b3DCurrent);
    EXPECT_NEAR(cameras->m_vShake.x, 0.0005f, 1e-7f);
    ExpectVec(camera.m_vUp, s * 0.0005f, 0, 1, 1e-7f);
    EXPECT_NEAR(camera.m_fFOV, 0.7853982f + s * 0.0005f, 1e-7f);
    const gfx::Matrix tilted = camera.m_matView;
    cameras->UpdateShake();
    EXPECT_EQ(cameras->m_fShakePhase, 1.0f);
    EXPECT_TRUE(Same(tilted, camera.m_matView));

    // A shake that runs down to nothing restores the resting camera exactly.
    CCameraManager::DestroyInstance();
    cameras = CCameraManager::Instance();
    cameras->m_vShake = {0, 0.0012f, 0.0016f}; // length 0.002
    cameras->UpdateShake();
    EXPECT_EQ(cameras->GetCamera().m_vUp.x, 0.0f);
    EXPECT_EQ(cameras->GetCamera().m_vUp.y, 0.0f);
    EXPECT_EQ(cameras->GetCamera().m_vUp.z, 1.0f);
    EXPECT_EQ(cameras->GetCamera().m_fFOV, CCameraManager::kFieldOfView);
}

} // namespace
