// The harness of the OpenGL device's pixel tests on SDL's headless driver (Mesa's software
// rasteriser): one small device for a whole suite, each test starting from Direct3D's default
// state (applied from a block captured at creation) on a cleared back buffer inside a scene;
// pixels read back, screen and world quads, textures from texels, texture-stage set-up.
#pragma once

#include "platform/gfx/display_system.h"
#include "platform/gfx/math.h"
#include "platform/window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace gfx_pixel
{

using namespace gfx;

constexpr std::uint32_t kSize = 32;
constexpr std::uint32_t kScreenFvf = fvf::XyzRhw | fvf::Diffuse | fvf::Tex1;

struct ScreenVertex
{
    float x, y, z, rhw;
    Color color;
    float u, v;
};

struct WorldVertex
{
    float x, y, z;
    float nx, ny, nz;
    Color color;
    float u, v;
};
constexpr std::uint32_t kWorldFvf = fvf::Xyz | fvf::Normal | fvf::Diffuse | fvf::Tex1; // 0x152

inline std::string Hex(std::uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

// Channels within `tolerance` of each other (rounding differs between rasterisers).
inline ::testing::AssertionResult Near(Color actual, Color expected, int tolerance = 2)
{
    for (int shift = 0; shift < 32; shift += 8)
    {
        int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << "pixel " << Hex(actual) << ", expected " << Hex(expected);
    }
    return ::testing::AssertionSuccess();
}

inline unsigned Mul(unsigned a, unsigned b)
{
    return (a * b + 127) / 255;
}

// A windowed device for `window` with an X8R8G8B8 back buffer of that size and no depth buffer:
// it draws straight into the window's buffer when the sizes match, else into its own back
// buffer. Null, with a failed expectation, when it cannot be made.
inline Device* CreateWindowDevice(DisplaySystem* display, plat::Window* window, std::uint32_t width,
                                  std::uint32_t height)
{
    PresentParameters pp;
    pp.Windowed = true;
    pp.BackBufferWidth = width;
    pp.BackBufferHeight = height;
    pp.BackBufferFormat = Format::X8R8G8B8;
    pp.hDeviceWindow = window;
    Device* device = nullptr;
    EXPECT_EQ(display->CreateDevice(0, DevType::Hal, window, create::HardwareVertexProcessing, &pp, &device), result::Ok);
    return device;
}

// Drawing and reading back on the device `d`: pixels, screen and world quads, textures from
// texels, texture-stage set-up. The textures made are the fixture's to release.
class PixelDrawing
{
  protected:
    Color Pixel(int x, int y)
    {
        std::uint32_t p = 0;
        EXPECT_EQ(d->ReadBackBuffer(x, y, 1, 1, &p), result::Ok);
        return p;
    }

    // A screen-space rectangle, texture coordinates 0..1 across it.
    void ScreenQuad(float x0, float y0, float x1, float y1, float z, Color color)
    {
        ScreenVertex v[6] = {{x0, y0, z, 1, color, 0, 0}, {x1, y0, z, 1, color, 1, 0},
                             {x0, y1, z, 1, color, 0, 1}, {x1, y0, z, 1, color, 1, 0},
                             {x1, y1, z, 1, color, 1, 1}, {x0, y1, z, 1, color, 0, 1}};
        d->SetVertexShader(kScreenFvf);
        ASSERT_EQ(d->DrawPrimitiveUP(PrimitiveType::TriangleList, 2, v, sizeof(ScreenVertex)), result::Ok);
    }
    void FullQuad(Color color) { ScreenQuad(0, 0, kSize, kSize, 0.5f, color); }

    // A world-space rectangle at depth z facing the viewer (identity transforms: clip space).
    void WorldQuad(float x0, float y0, float x1, float y1, float z, Color color,
                   std::uint32_t format = kWorldFvf)
    {
        WorldVertex v[4] = {{x0, y1, z, 0, 0, -1, color, 0, 0},
                            {x1, y1, z, 0, 0, -1, color, 1, 0},
                            {x0, y0, z, 0, 0, -1, color, 0, 1},
                            {x1, y0, z, 0, 0, -1, color, 1, 1}};
        std::uint16_t indices[6] = {0, 1, 2, 1, 3, 2};
        d->SetVertexShader(format);
        ASSERT_EQ(d->DrawIndexedPrimitiveUP(PrimitiveType::TriangleList, 0, 4, 2, indices, Format::INDEX16, v,
                                            sizeof(WorldVertex)),
                  result::Ok);
    }

    // A texture of the given ARGB texels, rows from the top.
    Texture* MakeTexture(std::uint32_t width, std::uint32_t height, const std::vector<Color>& texels,
                         std::uint32_t levels = 1)
    {
        Texture* texture = nullptr;
        EXPECT_EQ(d->CreateTexture(width, height, levels, 0, Format::A8R8G8B8, Pool::Managed, &texture),
                  result::Ok);
        if (!texture)
            return nullptr;
        LockedRect locked;
        EXPECT_EQ(texture->LockRect(0, &locked, nullptr, 0), result::Ok);
        for (std::uint32_t y = 0; y < height; ++y)
            std::memcpy(static_cast<std::uint8_t*>(locked.pBits) + y * locked.Pitch, &texels[y * width],
                        width * 4);
        EXPECT_EQ(texture->UnlockRect(0), result::Ok);
        m_Textures.push_back(texture);
        return texture;
    }

    void Stage(std::uint32_t stage, std::uint32_t colorOp, std::uint32_t arg1, std::uint32_t arg2,
               std::uint32_t alphaOp, std::uint32_t alphaArg1, std::uint32_t alphaArg2,
               std::uint32_t arg0 = ta::Current)
    {
        d->SetTextureStageState(stage, TextureStageState::ColorOp, colorOp);
        d->SetTextureStageState(stage, TextureStageState::ColorArg1, arg1);
        d->SetTextureStageState(stage, TextureStageState::ColorArg2, arg2);
        d->SetTextureStageState(stage, TextureStageState::ColorArg0, arg0);
        d->SetTextureStageState(stage, TextureStageState::AlphaOp, alphaOp);
        d->SetTextureStageState(stage, TextureStageState::AlphaArg1, alphaArg1);
        d->SetTextureStageState(stage, TextureStageState::AlphaArg2, alphaArg2);
        d->SetTextureStageState(stage, TextureStageState::AlphaArg0, arg0);
    }

    void ReleaseTextures()
    {
        for (Texture* t : m_Textures)
            t->Release();
        m_Textures.clear();
    }

    Device* d = nullptr;
    std::vector<Texture*> m_Textures;
};

class GfxPixel : public ::testing::Test, public PixelDrawing
{
  protected:
    static void SetUpTestSuite()
    {
        std::string error;
        s_Window = plat::Window::Create("Pixels", 64, 64, &error).release();
        ASSERT_NE(s_Window, nullptr) << error;
        s_Display = CreateDisplaySystem();
        ASSERT_NE(s_Display, nullptr);
        PresentParameters pp;
        pp.Windowed = true;
        pp.BackBufferWidth = kSize;
        pp.BackBufferHeight = kSize;
        pp.BackBufferFormat = Format::A8R8G8B8;
        pp.EnableAutoDepthStencil = true;
        pp.AutoDepthStencilFormat = Format::D24S8;
        pp.hDeviceWindow = s_Window;
        ASSERT_EQ(s_Display->CreateDevice(0, DevType::Hal, s_Window, create::HardwareVertexProcessing, &pp,
                                          &s_Device),
                  result::Ok);
        ASSERT_EQ(s_Device->CreateStateBlock(StateBlockType::All, &s_Defaults), result::Ok);
    }
    static void TearDownTestSuite()
    {
        if (s_Device)
            s_Device->Release();
        if (s_Display)
            s_Display->Release();
        delete s_Window;
        s_Device = nullptr;
        s_Display = nullptr;
        s_Window = nullptr;
    }
    void SetUp() override
    {
        ASSERT_NE(s_Device, nullptr);
        d = s_Device;
        ASSERT_EQ(d->ApplyStateBlock(s_Defaults), result::Ok);
        d->SetRenderState(RenderState::Lighting, 0);
        d->SetRenderState(RenderState::CullMode, cull::None);
        ASSERT_EQ(d->Clear(0, nullptr, clear::Target | clear::ZBuffer, 0, 1.0f, 0), result::Ok);
        ASSERT_EQ(d->BeginScene(), result::Ok);
    }
    void TearDown() override
    {
        if (d)
            d->EndScene();
        ReleaseTextures();
    }

    static inline plat::Window* s_Window = nullptr;
    static inline DisplaySystem* s_Display = nullptr;
    static inline Device* s_Device = nullptr;
    static inline std::uint32_t s_Defaults = 0;
};

} // namespace gfx_pixel
