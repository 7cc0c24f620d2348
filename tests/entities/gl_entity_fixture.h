// Entity tests on the GL device under the headless driver: a device and a frame of 640 by 480, the
// engine's managers registered, camera 0 and the 2D camera restored, depth on and lighting off;
// documents written into the temporary executable folder as their .lbm twins; pixels read back.
#pragma once

#include "render/deferral_buffer.h"
#include "render/draw_queue.h"
#include "render/light_manager.h"
#include "tests/entities/entity_fixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

class GlEntityPixelTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(gl.Create("Entity pixels", 640, 480, true, error)) << error;
        device = gl.device;
        frame = std::make_unique<RenderFrame>(gl.Share(), 640, 480);
        ResetSingletons();
        gaModelManager::Register();
        gaDummyenShaderManager::Register();
        gaEntityManager::Register();
        gaHitManager::Register();
        CCameraManager::Instance()->RestoreDeviceObjects();
        device->SetRenderState(gfx::RenderState::ZEnable, 1);
        device->SetRenderState(gfx::RenderState::Lighting, 0);
    }
    void TearDown() override
    {
        ResetSingletons();
        frame.reset();
    }
    // The services the tests make; a fixture that makes more resets those too.
    virtual void ResetSingletons()
    {
        CDeferralBuffer::DestroyInstance();
        CDrawQueue::DestroyInstance();
        EntityTest::ResetServices();
        CCameraManager::DestroyInstance();
        CLightManager::DestroyInstance();
    }

    // Writes the text document as its .lbm twin and gives its engine path.
    std::string Document(const std::string& relative, const std::string& xml)
    {
        exe.WriteFile(relative.substr(0, relative.size() - 3) + "lbm", LbmFromText(xml));
        std::string path = "Z:\\" + relative;
        for (char& c : path)
            if (c == '/')
                c = '\\';
        return path;
    }
    // The back-buffer pixel, opaque.
    std::uint32_t Pixel(int x, int y)
    {
        std::uint32_t p = 0;
        EXPECT_EQ(device->ReadBackBuffer(x, y, 1, 1, &p), gfx::result::Ok) << x << ", " << y;
        return p | 0xFF000000u;
    }

    GlTestDevice gl; // outlives the frame, which holds a reference of its own
    gfx::Device* device = nullptr;
    TempExeFolder exe;
    LogCapture log{exe, 2};
    std::unique_ptr<RenderFrame> frame;
};
